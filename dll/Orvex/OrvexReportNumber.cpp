#include "OrvexReportNumber.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const int kPlaces = 3;
const std::uint64_t kScale = 1000;  // 10 to the kPlaces

// value × 1000 rounded to an integer the way the C library rounds: from the exact binary value,
// a tie to the even neighbour. False for NaN, the infinities and magnitudes whose scaled value
// does not fit in 64 bits.
bool scaleExactly(double value, std::uint64_t &scaled, bool &negative) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
  if (field == 0x7FF) return false;
  int exponent = -1074;  // value = mantissa × 2^exponent
  if (field != 0) {
    mantissa |= std::uint64_t(1) << 52;
    exponent = field - 1075;
  }
  if (exponent >= 0) {
    if (exponent > 10) return false;  // at least 2^63: beyond any scaled value that fits
    const std::uint64_t whole = mantissa << exponent;
    if (whole > UINT64_MAX / kScale) return false;
    scaled = whole * kScale;
    return true;
  }
  const std::uint64_t product = mantissa * kScale;  // below 2^63
  const int shift = -exponent;
  if (shift >= 64) {
    scaled = 0;  // product / 2^shift is below a half
    return true;
  }
  scaled = product >> shift;
  const std::uint64_t rest = product & ((std::uint64_t(1) << shift) - 1);
  const std::uint64_t half = std::uint64_t(1) << (shift - 1);
  if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
  return true;
}

void pad(std::string &out, int blanks) {
  if (blanks > 0) out.append(static_cast<std::size_t>(blanks), ' ');
}

void appendThroughLibrary(std::string &out, double value, int width,
                          OrvexReportNumber::Align align) {
  const char *format = align == OrvexReportNumber::Align::Left ? "%-*.*f" : "%*.*f";
  char small[64];
  const int length = std::snprintf(small, sizeof small, format, width, kPlaces, value);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof small) {
    out.append(small, static_cast<std::size_t>(length));
    return;
  }
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&large[0], large.size(), format, width, kPlaces, value);
  out.append(large.data(), static_cast<std::size_t>(length));
}

}  // namespace

bool OrvexReportNumber::formatsItself(double value) {
  std::uint64_t scaled;
  bool negative;
  return scaleExactly(value, scaled, negative);
}

void OrvexReportNumber::append(std::string &out, double value, int width, Align align) {
  std::uint64_t scaled;
  bool negative;
  if (!scaleExactly(value, scaled, negative)) return appendThroughLibrary(out, value, width, align);
  // Digits from the last place backwards: 20 of the integer part at most, the point, the places.
  char digits[32];
  char *end = digits + sizeof digits;
  char *at = end;
  std::uint64_t whole = scaled / kScale;
  unsigned fraction = static_cast<unsigned>(scaled % kScale);
  for (int place = 0; place < kPlaces; ++place) {
    *--at = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--at = '-';
  const int length = static_cast<int>(end - at);
  if (align == Align::Right) pad(out, width - length);
  out.append(at, static_cast<std::size_t>(length));
  if (align == Align::Left) pad(out, width - length);
}

void OrvexReportNumber::appendFormat(std::string &out, const char *format, const double *values,
                                     int count) {
  int next = 0;
  const char *copied = format;
  const char *at = format;
  while ((at = std::strchr(at, '%')) != nullptr) {
    const char *conversion = at + 1;
    const Align align = *conversion == '-' ? Align::Left : Align::Right;
    if (align == Align::Left) ++conversion;
    int width = 0;
    while (*conversion >= '0' && *conversion <= '9') width = width * 10 + (*conversion++ - '0');
    if (std::strncmp(conversion, ".3f", 3) != 0 || next == count) {
      ++at;  // not one of the report's conversions, or no value for it: copied as it stands
      continue;
    }
    out.append(copied, static_cast<std::size_t>(at - copied));
    append(out, values[next++], width, align);
    at = copied = conversion + 3;
  }
  out.append(copied);
}
