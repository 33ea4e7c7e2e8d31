/*
 * Records as JSON text which files a cell was imported from, and later decides from that text
 * whether an import would read the same input again. Recording and comparing list the files
 * through the same function, so both sides have one order and entries are compared by position.
 * The translation is part of the record, and a difference there is enough to count the cell as
 * changed.
 */
#include "ImportSource.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "DirectoryFiles.h"
#include "FileDigest.h"
#include "KxConfig.h"
#include "OrvexRevision.h"
#include "SystemError.h"
#include "ToolPaths.h"
#include "TqGraphic.h"
#include "WindowsPath.h"

namespace {

namespace fs = std::filesystem;

// A file the import reads, as it stands now.
struct SourceFile {
  std::string path;
  // Stays -1 when the file could not be looked at; isUnchanged takes a negative size as a change.
  long long size = -1;
  long long time = 0;
};

SourceFile stat(const std::string &path) {
  SourceFile file{path};
  std::error_code failed;
  // A file named after a device (aux.sym.json) through the form that reaches it on Windows.
  const fs::path reached = fs::u8path(WindowsPath::reachable(path));
  const auto size = fs::file_size(reached, failed);
  if (failed) return file;
  const auto time = fs::last_write_time(reached, failed);
  file.size = static_cast<long long>(size);
  file.time = failed ? 0 : static_cast<long long>(time.time_since_epoch().count());
  return file;
}

// The symbol files in byte order of their names, then the map file when there is one.
std::vector<SourceFile> listFiles(const ImportItem &item) {
  std::vector<std::string> symbols;
  std::error_code failed;
  for (fs::directory_iterator it(fs::u8path(item.component), failed), end; !failed && it != end;
       it.increment(failed)) {
    const std::string name = it->path().filename().u8string();
    if (!ToolPaths::endsWith(name, ".sym.json")) continue;
    // By name first: a file named after a device is looked at through the form that reaches it.
    const bool regular =
        SystemError::reservedElement(name).empty()
            ? it->is_regular_file(failed)
            : DirectoryFiles::kindOf(WindowsPath::reachable(ToolPaths::join(item.component, name))) ==
                  DirectoryFiles::Kind::File;
    if (regular) symbols.push_back(name);
  }
  // A directory is listed in no fixed order. Unsorted, the same files could come in another order
  // next time and fail the comparison by position.
  std::sort(symbols.begin(), symbols.end());
  std::vector<SourceFile> files;
  for (const std::string &name : symbols) files.push_back(stat(ToolPaths::join(item.component, name)));
  const std::string map =
      item.mapFile.empty() ? ToolPaths::join(item.component, item.cell + ".map") : item.mapFile;
  // A missing map adds no entry, so a map that appears or goes away later shows as a different
  // number of files.
  if (ToolPaths::isFile(map)) files.push_back(stat(map));
  return files;
}

}  // namespace

// What goes into this text decides when earlier records stop counting: after a change of version,
// revision, grid size or vendor version, isUnchanged answers false for cells recorded under the
// former text.
std::string ImportSource::getTranslation() {
  std::string translation = std::string("orvex ") + ORVEX_VERSION_TEXT + " (revision " +
                            ORVEX_SOURCE_REVISION + "), grid " +
                            std::to_string(TqGraphic::getGridSize());
  if (const KxConfig *version = KxConfig::getRoot()->findPath("KOBA_CONFIG/MENTOR/VERSION")) {
    translation += ", vendor version " + std::string(version->getValue().c_str());
  }
  return translation;
}

std::string ImportSource::describe(const ImportItem &item) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const SourceFile &file : listFiles(item)) {
    files.push_back({{"path", file.path},
                     {"size", file.size},
                     {"time", file.time},
                     {"sha256", FileDigest::ofFile(file.path)}});
  }
  return nlohmann::ordered_json{{"translation", getTranslation()},
                                {"component", item.component},
                                {"files", files}}
      .dump();
}

bool ImportSource::isUnchanged(const ImportItem &item, const std::string &recorded) {
  // Parsed without exceptions: text that is not JSON gives a discarded value, which is no object,
  // so the cell counts as changed.
  const nlohmann::json record = nlohmann::json::parse(recorded, nullptr, false);
  if (!record.is_object() || record.value("translation", "") != getTranslation()) return false;
  const nlohmann::json kept = record.value("files", nlohmann::json::array());
  const std::vector<SourceFile> files = listFiles(item);
  // Equal counts also keep kept[i] below within its range.
  if (!kept.is_array() || kept.size() != files.size()) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const nlohmann::json &was = kept[i];
    const SourceFile &now = files[i];
    // The checks that need no reading come first. A size of -1 now is a change even if the record
    // holds -1 too, since two failed looks do not show that the files are equal.
    if (!was.is_object() || was.value("path", "") != now.path || now.size < 0 ||
        was.value("size", -1LL) != now.size) {
      return false;
    }
    // A file of the same size and time is taken for the same; one touched is read again.
    if (was.value("time", 0LL) == now.time) continue;
    // Reached only with the same size and another time: a file copied afresh with the same bytes
    // still matches here by its digest.
    if (was.value("sha256", "") != FileDigest::ofFile(now.path)) return false;
  }
  return true;
}

std::string ImportSource::getComponent(const std::string &recorded) {
  const nlohmann::json record = nlohmann::json::parse(recorded, nullptr, false);
  return record.is_object() ? record.value("component", "") : std::string();
}
