/*
 * Finds out which files of a directory a run wrote by comparing two snapshots. take records the
 * size and modification time of each regular file whose name ends in the suffix, without
 * descending into subdirectories. The later snapshot is asked and given the earlier one.
 */
#include "WrittenFiles.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

WrittenFiles WrittenFiles::take(const std::string &dir, const std::string &suffix) {
  WrittenFiles snapshot;
  std::error_code error;
  // The error code overloads do not throw: a directory that cannot be opened gives an empty
  // snapshot, against which every file found later counts as written.
  for (fs::directory_iterator entry(fs::u8path(dir), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().u8string();
    if (name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    std::error_code statError;
    if (!entry->is_regular_file(statError)) continue;
    const std::uintmax_t size = entry->file_size(statError);
    const long long time = entry->last_write_time(statError).time_since_epoch().count();
    snapshot.files[name] = {size, time};
  }
  return snapshot;
}

int WrittenFiles::countWrittenSince(const WrittenFiles &before) const {
  int written = 0;
  for (const auto &file : files) {
    const auto earlier = before.files.find(file.first);
    // New files and those with another size or time count; files that have since gone do not, as
    // only the later snapshot is walked.
    if (earlier == before.files.end() || earlier->second != file.second) ++written;
  }
  return written;
}

std::set<std::string> WrittenFiles::getWrittenSince(const WrittenFiles &before) const {
  std::set<std::string> written;
  for (const auto &file : files) {
    const auto earlier = before.files.find(file.first);
    if (earlier == before.files.end() || earlier->second != file.second) written.insert(file.first);
  }
  return written;
}
