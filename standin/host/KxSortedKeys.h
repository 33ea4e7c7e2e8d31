// The keys of a host hash table handed out in byte order, as both text-keyed tables
// (KxHashTableStr, KxHashTableString) promise. Private to the host library.
#pragma once

#include <string>
#include <vector>

class KxListString;

class KxSortedKeys {
 public:
  // Appends every key of entries (a map keyed by std::string) to keys, sorted; returns how many.
  template <class Map>
  static int append(const Map &entries, KxListString &keys) {
    std::vector<std::string> sorted;
    sorted.reserve(entries.size());
    for (const auto &entry : entries) sorted.push_back(entry.first);
    return appendSorted(sorted, keys);
  }

 private:
  static int appendSorted(std::vector<std::string> &sorted, KxListString &keys);
};
