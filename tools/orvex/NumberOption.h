// The check of an option that takes a whole number, saying in words what the number is and what
// it may be ("the grid size is a whole number from 1 to 2147483647, not abc"), a non-number and
// a number out of range alike.
#pragma once

#include <string>

namespace CLI {
class Validator;
}

class NumberOption {
 public:
  // what: the number's meaning, "the grid size". No text is added to the option's usage.
  static CLI::Validator wholeNumber(const std::string &what, long long low, long long high);
  // "1 to 256"
  static std::string describeRange(long long low, long long high);
};
