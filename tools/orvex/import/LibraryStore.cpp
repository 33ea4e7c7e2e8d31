#include "LibraryStore.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "FileLock.h"
#include "KxString.h"
#include "ProgressBar.h"
#include "StandardError.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqSymbol.h"

LibraryStore::Counts &LibraryStore::Counts::operator+=(const Counts &other) {
  symbols += other.symbols;
  pins += other.pins;
  graphics += other.graphics;
  parts += other.parts;
  return *this;
}

LibraryStore::LibraryStore(std::string libraryPath)
    : path(std::move(libraryPath)), dmpi(std::make_unique<TqLibDMPI>()) {}

LibraryStore::~LibraryStore() = default;

void LibraryStore::refuseNonFile(bool onlyRead) const {
  namespace fs = std::filesystem;
  std::error_code failed;
  // Through links: a link to a library file kept elsewhere is one.
  const fs::file_type type = fs::status(fs::u8path(path), failed).type();
  const char *kind = nullptr;
  switch (type) {
    case fs::file_type::directory:
      kind = "a directory";
      break;
    case fs::file_type::character:
      kind = "a character device";
      break;
    case fs::file_type::block:
      kind = "a block device";
      break;
    case fs::file_type::fifo:
      kind = "a FIFO";
      break;
    case fs::file_type::socket:
      kind = "a socket";
      break;
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:
      return;
    default:
      kind = "an unknown kind of file";
      break;
  }
  // In the form of every input a job reads, or of the file an import locks, loads and saves.
  if (onlyRead) {
    throw ToolError("cannot read " + path + ": is " + kind +
                    (type == fs::file_type::directory ? "" : ", not a regular file"));
  }
  throw ToolError("the library file " + path + " is " + kind +
                  (type == fs::file_type::directory ? "" : ", not a regular file"));
}

void LibraryStore::lock(bool wait) {
  refuseNonFile(false);
  // A linked library file is saved through the link: the lock goes beside the file saved, so
  // that runs given the link and runs given the file itself exclude each other.
  std::string locked = path;
  std::error_code failed;
  if (std::filesystem::is_symlink(std::filesystem::u8path(path), failed)) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::u8path(path), failed);
    if (!failed) locked = target.u8string();
  }
  fileLock = std::make_unique<FileLock>(locked);
  FileLock::Result result = fileLock->tryLock();
  if (result == FileLock::Result::Busy) {
    if (!wait) throw ToolError(path + " is in use by another orvex process");
    if (ProgressBar::isTerminal()) {
      StandardError::line("orvex: waiting for " + path + ": another orvex holds it");
    }
    result = fileLock->lock();
  }
  if (result != FileLock::Result::Locked) {
    throw ToolError("cannot lock the library file " + path + ": " + fileLock->error());
  }
}

void LibraryStore::openOrCreate(const std::string &requested) {
  refuseNonFile(false);
  if (ToolPaths::isFile(path)) {
    load(requested);
    return;
  }
  if (ToolPaths::isDirectory(path)) throw ToolError("the library file " + path + " is a directory");
  name = requested.empty() ? ToolPaths::getStem(path) : requested;
  if (name.empty()) throw ToolError("no library name can be made of " + path + ": give --name");
  if (!dmpi->addLibrary(KxString(name.c_str()))) throw ToolError("");
}

void LibraryStore::createInMemory(const std::string &libraryName) {
  name = libraryName;
  if (!dmpi->addLibrary(KxString(name.c_str()))) throw ToolError("");
}

void LibraryStore::openExisting(const std::string &requested) {
  // Before the check opens it: a FIFO would hold the run until something writes it.
  refuseNonFile(true);
  ToolPaths::checkReadableFile(path);
  load(requested);
}

void LibraryStore::load(const std::string &requested) {
  KxStatus status;
  KxString loaded;
  TqLibraryFile::load(*dmpi, path.c_str(), &status, &loaded);
  // The host has shown why on the message sink.
  if (!status.isSuccess(1)) throw ToolError("");
  if (!requested.empty() && requested != loaded.c_str()) {
    throw ToolError("the library file " + path + " holds the library \"" + loaded.c_str() +
                    "\", not \"" + requested + "\"");
  }
  name = loaded.c_str();
}

bool LibraryStore::save(KxStatus &status) {
  TqLibraryFile::save(*dmpi, name.c_str(), path.c_str(), &status);
  return status.isSuccess(1);
}

bool LibraryStore::save(KxStatus &status, TqLibraryFile::CellPlaces *placed) {
  TqLibraryFile::save(*dmpi, name.c_str(), path.c_str(), &status, placed);
  return status.isSuccess(1);
}

bool LibraryStore::save(KxStatus &status, const TqLibraryFile::CellPlaces &copied) {
  TqLibraryFile::save(*dmpi, name.c_str(), path.c_str(), &status, copied);
  return status.isSuccess(1);
}

bool LibraryStore::isFullReleaseAsked() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return !ToolPaths::getEnvironment("ORVEX_FULL_RELEASE").empty();
}

void LibraryStore::keepModelAtExit() {
  if (isFullReleaseAsked()) return;
  // Left on purpose: the process ends right after the save.
  static_cast<void>(dmpi.release());
}

TqLibrary *LibraryStore::getLibrary() const { return dmpi->findLibrary(name.c_str()); }

TqCell *LibraryStore::findCell(const std::string &cell) const {
  TqLibrary *library = getLibrary();
  return library ? library->findCell(cell.c_str()) : nullptr;
}

nlohmann::json LibraryStore::dumpCell(const std::string &cell) const {
  const TqCell *found = findCell(cell);
  if (!found) return nullptr;
  // Only this cell: dumping the whole library made a loop over cells quadratic.
  return nlohmann::json::parse(TqLibraryFile::dumpCell(*found).c_str());
}

LibraryStore::Counts LibraryStore::countCell(const nlohmann::json &cell) {
  Counts counts;
  if (!cell.is_object()) return counts;
  // Looked up in place: value() would copy each list, and a cell's lists are most of it.
  const auto sizeOf = [](const nlohmann::json &object, const char *key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? static_cast<long>(found->size()) : 0L;
  };
  const auto symbols = cell.find("symbols");
  if (symbols != cell.end() && symbols->is_array()) {
    for (const nlohmann::json &symbol : *symbols) {
      ++counts.symbols;
      if (!symbol.is_object()) continue;
      counts.pins += sizeOf(symbol, "ports");
      counts.graphics += sizeOf(symbol, "graphics");
    }
  }
  counts.parts = sizeOf(cell, "parts");
  return counts;
}

LibraryStore::Counts LibraryStore::countCell(const TqCell *cell) {
  Counts counts;
  if (!cell) return counts;
  for (int s = 0; s < cell->getSymbolCount(); ++s) {
    const TqSymbol *symbol = cell->getSymbolAt(s);
    ++counts.symbols;
    counts.pins += symbol->getPortCount();
    counts.graphics += symbol->getGraphicCount();
  }
  counts.parts = cell->getPartCount();
  return counts;
}
