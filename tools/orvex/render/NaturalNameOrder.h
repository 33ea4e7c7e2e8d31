// The order a person reads names in: runs of digits compare as numbers ("c2" before "c10",
// "U9" before "U10"), letters without regard to case; names that still tie are ordered by their
// bytes, so that the order is total and a sort gives the same result on every run.
#pragma once

#include <string>

class NaturalNameOrder {
 public:
  bool operator()(const std::string &left, const std::string &right) const {
    return compare(left, right) < 0;
  }
  // Negative, zero or positive as left comes before, with or after right; zero only for equal
  // names.
  static int compare(const std::string &left, const std::string &right);

 private:
  // Compares the digit runs that start at left[l] and right[r] as numbers and moves both past
  // them; zero when they are the same number, whatever its leading zeros.
  static int compareNumbers(const std::string &left, std::size_t &l, const std::string &right,
                            std::size_t &r);
};
