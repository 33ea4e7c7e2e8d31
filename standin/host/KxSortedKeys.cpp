#include "KxSortedKeys.h"

#include <algorithm>

#include "KxListString.h"

int KxSortedKeys::appendSorted(std::vector<std::string> &sorted, KxListString &keys) {
  // Sorts the caller's scratch vector in place; std::string compares bytes as unsigned values.
  std::sort(sorted.begin(), sorted.end());
  for (const std::string &key : sorted) keys.addString(key.c_str());
  return static_cast<int>(sorted.size());
}
