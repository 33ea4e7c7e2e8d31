#include "TemporaryIndex.h"

#include "SystemCalls.h"

namespace {

// A directory holding more temporaries than this keeps the first of them; the others are found
// by a later listing, once these are gone.
const std::size_t kNamesPerDirectory = 4096;

}  // namespace

TemporaryIndex::TemporaryIndex(const std::string &temporaryMarker, std::size_t directoryCount)
    : marker(temporaryMarker), capacity(directoryCount > 0 ? directoryCount : 1) {}

std::vector<std::string> TemporaryIndex::namesStartingWith(const std::string &directory,
                                                           const std::string &prefix) {
  std::lock_guard<std::mutex> held(lock);
  const Directory &known = listedWhereDue(directory);
  std::vector<std::string> found;
  for (auto name = known.names.lower_bound(prefix);
       name != known.names.end() && name->compare(0, prefix.size(), prefix) == 0; ++name) {
    found.push_back(*name);
  }
  return found;
}

void TemporaryIndex::forget(const std::string &directory, const std::string &name) {
  std::lock_guard<std::mutex> held(lock);
  const auto known = directories.find(directory);
  if (known != directories.end()) known->second.names.erase(name);
}

TemporaryIndex::Directory &TemporaryIndex::listedWhereDue(const std::string &directory) {
  auto known = directories.find(directory);
  if (known == directories.end()) {
    if (directories.size() >= capacity) forgetLeastRecent();
    known = directories.emplace(directory, Directory()).first;
    list(directory, known->second);
  } else if (known->second.asked >= known->second.entries) {
    // Paid for by as many writes as the listing reads names: a constant share of each.
    list(directory, known->second);
  }
  Directory &entry = known->second;
  ++entry.asked;
  entry.lastUsed = ++uses;
  return entry;
}

void TemporaryIndex::list(const std::string &directory, Directory &known) {
  std::vector<std::string> names;
  // A directory that cannot be read holds nothing to remove; it is listed again at its next write.
  SystemCalls::listDirectory(directory, names);
  known.names.clear();
  known.entries = names.size();
  known.asked = 0;
  for (const std::string &name : names) {
    if (known.names.size() >= kNamesPerDirectory) break;
    if (name.find(marker) != std::string::npos) known.names.insert(name);
  }
}

void TemporaryIndex::forgetLeastRecent() {
  auto oldest = directories.begin();
  for (auto entry = directories.begin(); entry != directories.end(); ++entry) {
    if (entry->second.lastUsed < oldest->second.lastUsed) oldest = entry;
  }
  if (oldest != directories.end()) directories.erase(oldest);
}
