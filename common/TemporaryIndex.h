// The temporaries the safe write has seen in the directories it writes into, so that finding the
// stale ones of a target is a look-up, not a listing of its whole directory: a directory is listed
// on its first write, and again once it has been asked as many times as it held entries. A
// temporary left since by a writer killed during the run is thus found by a later write of its
// target, and the listings cost each write a share that does not grow with the directory.
// Safe across threads; remembers a few directories, the least recently written forgotten first.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TemporaryIndex {
 public:
  // Keeps the names in which marker appears; of at most directories directories.
  explicit TemporaryIndex(const std::string &marker, std::size_t directories = 16);

  // The names kept of directory ("" the current one, else ending in its separator) that begin
  // with prefix, the directory listed first where it is due.
  std::vector<std::string> namesStartingWith(const std::string &directory,
                                             const std::string &prefix);
  // A name removed from directory since it was listed.
  void forget(const std::string &directory, const std::string &name);

 private:
  struct Directory {
    std::set<std::string> names;
    std::size_t entries = 0;  // of the last listing, every name counted
    std::size_t asked = 0;    // since that listing
    unsigned long long lastUsed = 0;
  };

  Directory &listedWhereDue(const std::string &directory);
  void list(const std::string &directory, Directory &known);
  void forgetLeastRecent();

  std::mutex lock;
  const std::string marker;
  const std::size_t capacity;
  std::map<std::string, Directory> directories;
  unsigned long long uses = 0;
};
