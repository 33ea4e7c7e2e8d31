#include "NaturalNameOrder.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char folded(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

std::size_t endOfDigits(const std::string &text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

std::size_t endOfZeros(const std::string &text, std::size_t at, std::size_t end) {
  while (at + 1 < end && text[at] == '0') ++at;  // one digit stays: "000" is the number 0
  return at;
}

}  // namespace

int NaturalNameOrder::compareNumbers(const std::string &left, std::size_t &l,
                                     const std::string &right, std::size_t &r) {
  const std::size_t leftEnd = endOfDigits(left, l);
  const std::size_t rightEnd = endOfDigits(right, r);
  const std::size_t leftStart = endOfZeros(left, l, leftEnd);
  const std::size_t rightStart = endOfZeros(right, r, rightEnd);
  l = leftEnd;
  r = rightEnd;
  // Without leading zeros the longer run is the larger number; runs of any length compare.
  const std::size_t leftLength = leftEnd - leftStart;
  const std::size_t rightLength = rightEnd - rightStart;
  if (leftLength != rightLength) return leftLength < rightLength ? -1 : 1;
  return left.compare(leftStart, leftLength, right, rightStart, rightLength);
}

int NaturalNameOrder::compare(const std::string &left, const std::string &right) {
  std::size_t l = 0;
  std::size_t r = 0;
  while (l < left.size() && r < right.size()) {
    if (isDigit(left[l]) && isDigit(right[r])) {
      const int numbers = compareNumbers(left, l, right, r);
      if (numbers != 0) return numbers < 0 ? -1 : 1;
      continue;
    }
    if (folded(left[l]) != folded(right[r])) return folded(left[l]) < folded(right[r]) ? -1 : 1;
    ++l;
    ++r;
  }
  if (l < left.size() || r < right.size()) return l < left.size() ? 1 : -1;
  // The same as a person reads them ("c01" and "c1", "Ab" and "aB"): the bytes decide.
  const int bytes = left.compare(right);
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}
