// The check's findings as the import shows them on standard error: each in the check's form, the
// first 100 of one code in a run, the rest counted and summed up in one line before the summary.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CheckFinding.h"

class FindingPrinter {
 public:
  static constexpr int kShownPerCode = 100;

  void show(const CheckFinding &finding);
  // "... and 150 more map-unknown-port findings" for each code past the cap, once.
  void showCounted();

 private:
  std::map<std::string, long> perCode;
  std::vector<std::string> capped;  // codes past the cap, in the order they reached it
};
