// The test controls: calls counted per entry point since the last reset, and failures injected
// into the nth next call of an entry point.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class DdpSimControl {
 public:
  static DdpSimControl &instance();

  // Index of an entry point in binding order, -1 for a name not in the list.
  int indexOf(const char *entry) const;
  // Counts the call; true with the status when a failure was injected into it.
  bool enter(int index, int *status);
  void fail(const char *entry, int status, int nth);
  int calls(const char *entry) const;
  void reset();

 private:
  DdpSimControl();

  struct Pending {
    long long call;  // the entry's running call number that fails
    int status;
  };
  struct Entry {
    int calls = 0;          // since the last reset
    long long total = 0;    // since the library was loaded
    std::vector<Pending> pending;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> indexes_;
};
