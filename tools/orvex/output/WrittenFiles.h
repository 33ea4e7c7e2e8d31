// Which files of a directory a job wrote: the directory's files ending in a suffix, taken before
// and after. Every file is written to a temporary and renamed into place, so a written file is
// new or has another size or time than before; a file the job left alone keeps both.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

class WrittenFiles {
 public:
  // The files of dir (not its subdirectories) whose names end in suffix; none when dir is missing.
  static WrittenFiles take(const std::string &dir, const std::string &suffix);
  // Files of this snapshot that are not in before as they were.
  int countWrittenSince(const WrittenFiles &before) const;
  // Their names.
  std::set<std::string> getWrittenSince(const WrittenFiles &before) const;
  int size() const { return static_cast<int>(files.size()); }

 private:
  // Name to size and modification time.
  std::map<std::string, std::pair<std::uintmax_t, long long>> files;
};
