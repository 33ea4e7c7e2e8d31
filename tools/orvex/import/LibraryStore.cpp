/*
 * Keeps one library as a model in memory, backed by a library file or by a library database. A
 * library file is loaded whole and written whole by save(). A database takes part cell by cell:
 * findCell loads a cell when it is asked for, putCell writes one and drops it from the model, and
 * save() commits. For writing, lock() comes before openOrCreate(), since it takes the file's lock
 * and stores whether to wait for the database's. A ToolError with empty text means that the reason
 * was already shown as a message.
 */
#include "LibraryStore.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "CellListing.h"
#include "FileLock.h"
#include "KxString.h"
#include "ProgressBar.h"
#include "StandardError.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqLibraryStore.h"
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

LibraryStore::~LibraryStore() {
  // The database is closed before its files are removed. createdFile is set only when nothing was
  // at path before, so an empty file that was already there stays, as does a database whose commit
  // succeeded.
  if (!database) return;
  database.reset();
  // A database this run made and never saved goes: the run leaves nothing where it wrote nothing.
  if (!createdFile || saved) return;
  std::error_code ignored;
  // The empty ending stands for the database itself, the others for the side files SQLite may
  // leave next to it; removing one that is not there is no error.
  for (const char *ending : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path + ending, ignored);
  }
}

// The case of the ending matters: parts.json is a library file, parts.JSON is not. The length is
// compared first, because the subtraction would wrap round for a path shorter than the ending.
bool LibraryStore::isFilePath(const std::string &libraryPath) {
  const std::string ending = ".json";
  return libraryPath.size() >= ending.size() &&
         libraryPath.compare(libraryPath.size() - ending.size(), ending.size(), ending) == 0;
}

void LibraryStore::refuseNonDatabase(bool mayBeNew) const {
  std::error_code failed;
  const bool exists = std::filesystem::exists(path, failed);
  if (!exists) {
    if (mayBeNew) return;
    ToolPaths::checkReadableFile(path);
  }
  // An empty file passes as a new database when writing, in line with openDatabase, which takes
  // zero bytes as new.
  if (std::filesystem::file_size(path, failed) == 0 && !failed && mayBeNew) return;
  if (TqLibraryStore::isDatabase(path)) return;
  ToolPaths::checkReadableFile(path);
  // A library file under another name would be taken for a damaged database.
  std::string start(64, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(&start[0], static_cast<std::streamsize>(start.size()));
  // Cut to the bytes really read, as the file may be shorter than 64. Leading blanks are then
  // skipped, so an indented opening brace is recognised too.
  start.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t first = start.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && start[first] == '{') {
    throw ToolError(path + " is not a library database but looks like a library file: a library "
                           "file's name ends in .json");
  }
  throw ToolError(path + " is neither a library database nor a library file");
}

// An empty requested name accepts whatever library is held; any other must match it exactly.
void LibraryStore::checkName(const std::string &requested, const std::string &held) const {
  if (!requested.empty() && requested != held) {
    throw ToolError((isDatabase() ? "the library database " : "the library file ") + path +
                    " holds the library \"" + held + "\", not \"" + requested + "\"");
  }
}

void LibraryStore::openDatabase(const std::string &requested, bool forWriting) {
  refuseNonDatabase(forWriting);
  database = std::make_unique<TqLibraryStore>();
  KxStatus status;
  if (!forWriting) {
    // The host has shown why on the message sink.
    if (!database->openForReading(path, &status)) throw ToolError("");
  } else {
    std::error_code failed;
    // isNew covers a missing file and an empty one, createdFile below only a missing one. Both are
    // settled before openForWriting, after which the file may exist in either case.
    const bool isNew = !std::filesystem::exists(path, failed) ||
                       std::filesystem::file_size(path, failed) == 0;
    const std::string newName = requested.empty() ? ToolPaths::getStem(path) : requested;
    if (isNew && newName.empty()) {
      throw ToolError("no library name can be made of " + path + ": give --name");
    }
    createdFile = !std::filesystem::exists(path, failed);
    if (!database->openForWriting(path, isNew, newName, &status)) throw ToolError("");
    const auto waiting = [this] {
      if (ProgressBar::isTerminal()) {
        StandardError::line("orvex: waiting for " + path + ": another orvex holds it");
      }
    };
    // The write is begun before the library's name and properties are read, so that they come from
    // the state this run holds for writing. waitForLock is what lock() was given.
    const TqLibraryStore::Begin begun = database->beginWrite(waitForLock, waiting, &status);
    if (begun == TqLibraryStore::Begin::Busy) {
      throw ToolError(path + " is in use by another orvex process");
    }
    if (begun != TqLibraryStore::Begin::Begun) throw ToolError("");
  }
  checkName(requested, database->getLibraryName());
  // The order matters: getLibrary() looks the library up by name, so name must be set and the
  // library added before its properties can be loaded into it.
  name = database->getLibraryName();
  if (!dmpi->addLibrary(KxString(name.c_str()))) throw ToolError("");
  if (!database->loadProperties(*getLibrary(), &status)) throw ToolError("");
}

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
    // A path with nothing there yet, or one whose status cannot be read, passes here and is left
    // to the checks and opening steps that follow.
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
    // A directory reads "cannot read lib: is a directory", a FIFO "cannot read lib: is a FIFO, not
    // a regular file".
    throw ToolError("cannot read " + path + ": is " + kind +
                    (type == fs::file_type::directory ? "" : ", not a regular file"));
  }
  throw ToolError((isDatabase() ? "the library database " : "the library file ") + path +
                  " is " + kind +
                  (type == fs::file_type::directory ? "" : ", not a regular file"));
}

void LibraryStore::lock(bool wait) {
  refuseNonFile(false);
  // The database's own lock, taken when it is opened.
  waitForLock = wait;
  if (isDatabase()) return;
  // A linked library file is saved through the link: the lock goes beside the file saved, so
  // that runs given the link and runs given the file itself exclude each other.
  std::string locked = path;
  std::error_code failed;
  if (std::filesystem::is_symlink(std::filesystem::u8path(path), failed)) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::u8path(path), failed);
    // When the link's target cannot be resolved, the lock is taken for the path as given.
    if (!failed) locked = target.u8string();
  }
  fileLock = std::make_unique<FileLock>(locked);
  // Tried without blocking first, so that the user can be told what the run waits for before
  // lock() blocks.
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
  if (isDatabase()) {
    openDatabase(requested, true);
    return;
  }
  if (ToolPaths::isFile(path)) {
    load(requested);
    return;
  }
  if (ToolPaths::isDirectory(path)) throw ToolError("the library file " + path + " is a directory");
  // Nothing is written here: a new library file exists only as an empty library in the model until
  // save().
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
  if (isDatabase()) {
    openDatabase(requested, false);
    return;
  }
  load(requested);
}

void LibraryStore::load(const std::string &requested) {
  KxStatus status;
  KxString loaded;
  TqLibraryFile::load(*dmpi, path.c_str(), &status, &loaded);
  // The host has shown why on the message sink.
  if (!status.isSuccess(1)) throw ToolError("");
  // The name in the file is the one kept; the requested name is only checked against it.
  checkName(requested, loaded.c_str());
  name = loaded.c_str();
}

bool LibraryStore::save(KxStatus &status) {
  // The result of the commit is kept in saved, which stops the destructor from deleting a database
  // this run created.
  if (database) return saved = database->commit(&status);
  TqLibraryFile::save(*dmpi, name.c_str(), path.c_str(), &status);
  return status.isSuccess(1);
}

// The places concern a library file only; for a database this is the plain commit, and placed is
// left untouched.
bool LibraryStore::save(KxStatus &status, TqLibraryFile::CellPlaces *placed) {
  if (database) return save(status);
  TqLibraryFile::save(*dmpi, name.c_str(), path.c_str(), &status, placed);
  return status.isSuccess(1);
}

bool LibraryStore::save(KxStatus &status, const TqLibraryFile::CellPlaces &copied) {
  if (database) return save(status);
  TqLibraryFile::save(*dmpi, name.c_str(), path.c_str(), &status, copied);
  return status.isSuccess(1);
}

// Builds with AddressSanitizer answer true, so that the model is freed and not reported as a leak.
// GCC tells of it by a macro, Clang through __has_feature. Elsewhere a non-empty
// ORVEX_FULL_RELEASE asks for the same.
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

// Once released, dmpi is null, and getLibrary() and the methods built on it would dereference it.
// Call this last, after the save; the destructor does not use the model otherwise.
void LibraryStore::keepModelAtExit() {
  if (isFullReleaseAsked()) return;
  // Left on purpose: the process ends right after the save.
  static_cast<void>(dmpi.release());
}

TqLibrary *LibraryStore::getLibrary() const { return dmpi->findLibrary(name.c_str()); }

// Although const, this may load the cell from the database into the model, where a second call
// finds it without reading again. The pointer is good until the cell is released. Null means there
// is no such cell; a failed read throws.
TqCell *LibraryStore::findCell(const std::string &cell) const {
  TqLibrary *library = getLibrary();
  if (library == nullptr) return nullptr;
  TqCell *held = library->findCell(cell.c_str());
  if (held != nullptr || !database) return held;
  KxStatus status;
  bool found = false;
  // The host has shown why on the message sink.
  if (!database->loadCell(cell, *library, found, &status)) throw ToolError("");
  return found ? library->findCell(cell.c_str()) : nullptr;
}

std::vector<std::string> LibraryStore::getCellNames() const {
  std::vector<std::string> names;
  // A database is asked for its own list, since the model holds only the cells loaded so far.
  if (database) {
    for (const TqLibraryStore::CellEntry &entry : listCells()) names.push_back(entry.name);
    return names;
  }
  const TqLibrary *library = getLibrary();
  for (int c = 0; library != nullptr && c < library->getCellCount(); ++c) {
    const KxString *held = library->getCellAt(c)->getName();
    names.push_back(held != nullptr ? held->c_str() : "");
  }
  return names;
}

// Does nothing for a library file, whose cells live only in the model until save() writes them.
// For a database the cell is deleted, so pointers that findCell gave for it must not be used
// afterwards.
void LibraryStore::releaseCell(const std::string &cell) {
  TqLibrary *library = getLibrary();
  if (!database || library == nullptr) return;
  delete library->takeCell(cell.c_str());
}

// A library file gives an empty list here, not an error; getCellNames walks the model for that
// case.
std::vector<TqLibraryStore::CellEntry> LibraryStore::listCells() const {
  std::vector<TqLibraryStore::CellEntry> entries;
  KxStatus status;
  if (database && !database->listCells(entries, &status)) throw ToolError("");
  return entries;
}

bool LibraryStore::putCell(const std::string &cell, const std::string &source, KxStatus &status) {
  TqLibrary *library = getLibrary();
  TqCell *held = library != nullptr ? library->findCell(cell.c_str()) : nullptr;
  // In a library file the cell is already where it belongs, in the model, and save() writes it.
  if (!database) return true;
  // Never dropped without a word: an import that says it made a cell has put it in the model.
  if (held == nullptr) {
    throw ToolError("the cell \"" + cell + "\" an import made is not in the model");
  }
  const std::string summary = CellListing(*held).toJson().dump();
  const bool put = database->putCell(*held, summary, source, &status);
  // Released whether or not the write succeeded, which keeps a long import from gathering cells in
  // memory. held is dangling from here on, so the summary has to be made before.
  releaseCell(cell);
  return put;
}

bool LibraryStore::removeCell(const std::string &cell, KxStatus &status) {
  // The model's copy goes first, so that findCell cannot go on returning a cell the database has
  // removed.
  releaseCell(cell);
  return !database || database->removeCell(cell, &status);
}

// The database does the copying and the model is not touched; for a library file the answer is
// true and nothing happens.
bool LibraryStore::copyCells(const std::string &from, const std::vector<std::string> &cells,
                             KxStatus &status) {
  return !database || database->copyCells(from, cells, &status);
}

nlohmann::json LibraryStore::dumpCell(const std::string &cell) const {
  const TqCell *found = findCell(cell);
  // The null JSON value, which countCell turns into counts of zero.
  if (!found) return nullptr;
  // Only this cell: dumping the whole library made a loop over cells quadratic.
  return nlohmann::json::parse(TqLibraryFile::dumpCell(*found).c_str());
}

// Two symbols with 3 and 2 ports and 5 and 1 graphics, beside a list of 4 parts, give symbols 2,
// pins 5, graphics 6 and parts 4. A list that is missing or not an array counts as 0.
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
      // An entry that is no object still counts as a symbol, but adds no pins or graphics.
      if (!symbol.is_object()) continue;
      counts.pins += sizeOf(symbol, "ports");
      counts.graphics += sizeOf(symbol, "graphics");
    }
  }
  counts.parts = sizeOf(cell, "parts");
  return counts;
}

// Gives the same four counts straight from the model, without a dump to JSON. A null cell gives
// zeros, so what findCell returns can be passed in unchecked.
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
