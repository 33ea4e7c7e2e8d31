// The text report's numbers: a double written as the C library's "%<width>.3f" and
// "%-<width>.3f" write it, byte for byte, without the cost of its general formatting, which took
// a large part of a report's instructions. Internal to the library: nothing here is exported.
#pragma once

#include <string>

class OrvexReportNumber {
 public:
  enum class Align { Right, Left };

  // Appends value as "%<width>.3f" (Right) or "%-<width>.3f" (Left) writes it: the exact binary
  // value rounded to three places, halves to even; a minus sign whenever the sign bit is set
  // (-0.000); blanks up to width before the number or after it. NaN, infinities and magnitudes
  // of 2^64 / 1000 and more go to the C library.
  static void append(std::string &out, double value, int width, Align align);
  // Whether append writes value itself rather than through the C library.
  static bool formatsItself(double value);
  // Appends format with each "%<width>.3f" or "%-<width>.3f" in it replaced by the next of the
  // count values, as append writes it. Every other character is copied, and so is a conversion
  // left without a value, so that a row that lacks one shows it.
  static void appendFormat(std::string &out, const char *format, const double *values, int count);
};
