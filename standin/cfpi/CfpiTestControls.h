// Call counters and armed failures per entry point, steered by the exported cfpisim_ controls so
// that tests can make any call of the library fail on cue.
#pragma once

#include <vector>

class CfpiTestControls {
 public:
  // `names` lists the entry points by index; it must outlive the controls.
  CfpiTestControls(const char *const *names, int count);

  // Counts one call of the entry point; true when this call is armed to fail.
  bool enter(int index);

  // Index of a named entry point, -1 when the library has none of that name.
  int indexOf(const char *name) const;
  // Arms the nth next call (1 = the very next one); nth below 1 disarms the entry point.
  void fail(int index, int nth);
  int calls(int index) const;
  void reset();

 private:
  const char *const *entryNames;
  std::vector<int> callCounts;
  // Per entry point, the call numbers (since the last reset) that are to fail.
  std::vector<std::vector<int>> armed;
};
