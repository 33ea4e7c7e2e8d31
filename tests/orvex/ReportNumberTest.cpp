// The report's own number formatting against the C library's: the same bytes for every format of
// the report, over a table of hard values and a seeded sweep of random ones.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "OrvexReportNumber.h"

namespace {

using Align = OrvexReportNumber::Align;

struct Format {
  int width;
  Align align;
};

// Every width and flag the report writes a number with.
const Format kFormats[] = {{4, Align::Right},  {8, Align::Right},  {10, Align::Right},
                           {15, Align::Right}, {20, Align::Right}, {5, Align::Left},
                           {8, Align::Left},   {20, Align::Left},  {0, Align::Right}};

std::string library(double value, const Format &format) {
  char text[512];
  std::snprintf(text, sizeof text, format.align == Align::Left ? "%-*.3f" : "%*.3f", format.width,
                value);
  return text;
}

std::string own(double value, const Format &format) {
  std::string out = "[";  // what was there before stays
  OrvexReportNumber::append(out, value, format.width, format.align);
  return out.substr(1);
}

// The value's bits, so that a failure names the double exactly.
std::string describe(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (bits %016llx)", value,
                static_cast<unsigned long long>(bits));
  return text;
}

void expectSameAsLibrary(double value) {
  for (const Format &format : kFormats) {
    ASSERT_EQ(own(value, format), library(value, format))
        << describe(value) << ", width " << format.width
        << (format.align == Align::Left ? " left" : " right");
  }
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(ReportNumber, HardValuesAreWrittenAsTheLibraryWritesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char *what;
    double value;
    bool itself;  // written without the C library
  } cases[] = {
      {"zero", 0.0, true},
      {"negative zero", -0.0, true},
      {"a small negative rounding to zero", -0.0004, true},
      {"a tie below, to even", 0.0625, true},  // 62.5 thousandths: 0.062
      {"a tie above, to even", 0.1875, true},  // 187.5: 0.188
      {"a negative tie", -2.0625, true},
      {"a tie at the last place of a large number", 123456789012.0625, true},
      {"a decimal just under its half", 2.6745, true},
      {"a decimal just over its half", 0.0005, true},
      {"one over its half", 1.0005, true},
      {"nines carried into a new digit", 9.9995, true},
      {"nines carried, negative", -999.9996, true},
      {"wider than every width", 123456789012345.678, true},
      {"the largest exact integer", 9007199254740992.0, true},
      {"the largest value whose thousandths fit in 64 bits", 18446744073709548.0, true},
      {"the next one up", 18446744073709552.0, false},
      {"a large integer", 1e22, false},
      {"the largest double", DBL_MAX, false},
      {"the smallest normal", DBL_MIN, true},
      {"the smallest subnormal", fromBits(1), true},
      {"a negative subnormal", -fromBits(12345), true},
      {"the coordinates of the examples", -47.5, true},
      {"a third", 1.0 / 3.0, true},
      {"infinity", inf, false},
      {"negative infinity", -inf, false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    EXPECT_EQ(OrvexReportNumber::formatsItself(each.value), each.itself);
    expectSameAsLibrary(each.value);
  }
  // A negative not-a-number as well, which libraries write differently; the report's file shows
  // what this one writes.
  expectSameAsLibrary(-std::numeric_limits<double>::quiet_NaN());
}

// Values of several kinds, each drawn many times: decimals as a symbol file holds them, exact ties
// at the third place, the neighbours of ties, magnitudes across the range, and random bits.
TEST(ReportNumber, SeededRandomValuesAreWrittenAsTheLibraryWritesThem) {
  std::mt19937_64 random(0x5eed2024);
  std::uniform_int_distribution<std::int64_t> thousandths(-100000000000LL, 100000000000LL);
  std::uniform_int_distribution<int> places(0, 6);
  std::uniform_int_distribution<int> binaryPlaces(1, 14);
  std::uniform_int_distribution<int> decade(-12, 17);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int itself = 0;
  const int perKind = 15000;
  for (int i = 0; i < perKind; ++i) {
    // A decimal of up to six places read as strtod reads it.
    const long long digits = static_cast<long long>(thousandths(random));
    // The fraction zero-padded to its width, as "%0*d" writes it.
    const std::size_t width = static_cast<std::size_t>(places(random) + 1);
    std::string fraction = std::to_string(std::llabs(digits) % 1000);
    if (fraction.size() < width) fraction.insert(0, width - fraction.size(), '0');
    const std::string text = std::to_string(digits / 1000) + "." + fraction;
    const double decimal = std::strtod(text.c_str(), nullptr);
    // An integer over a power of two: every tie at the third place is one of these.
    const double dyadic =
        std::ldexp(static_cast<double>(thousandths(random)), -binaryPlaces(random));
    // A tie's neighbours, one unit in the last place either way.
    const double tie = (static_cast<double>(thousandths(random) / 8) * 8 + 4) / 8000.0;
    const double below = std::nextafter(tie, -INFINITY);
    const double above = std::nextafter(tie, INFINITY);
    // Any magnitude, mostly inside the range the formatter covers.
    const double scaled = unit(random) * std::pow(10.0, decade(random));
    // Any bit pattern.
    const double bits = fromBits(random());
    for (double value : {decimal, dyadic, tie, below, above, scaled, bits}) {
      if (OrvexReportNumber::formatsItself(value)) ++itself;
      expectSameAsLibrary(value);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // All but the random bits and the largest magnitudes are the formatter's own work.
  EXPECT_GT(itself, perKind * 5);
}

TEST(ReportNumber, RowsReplaceEachConversionAndKeepTheRest) {
  const struct {
    const char *format;
    std::initializer_list<double> values;
  } rows[] = {
      {"(%-5.3f,%-5.3f) (%-5.3f, %-5.3f) ", {1.5, -2.0625, 0.0, 1e22}},
      {"(%8.3f, %8.3f)", {-0.0, 12345.6785}},
      {" %-20.3f ", {0.5}},
      {"%15.3f ", {2.675}},
      {"no numbers at all\n", {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.format);
    char expected[512];
    const double *v = row.values.begin();
    switch (row.values.size()) {
      case 0:
        std::snprintf(expected, sizeof expected, "%s", row.format);
        break;
      case 1:
        std::snprintf(expected, sizeof expected, row.format, v[0]);
        break;
      case 2:
        std::snprintf(expected, sizeof expected, row.format, v[0], v[1]);
        break;
      default:
        std::snprintf(expected, sizeof expected, row.format, v[0], v[1], v[2], v[3]);
        break;
    }
    std::string out = "kept|";
    OrvexReportNumber::appendFormat(out, row.format, row.values.begin(),
                                    static_cast<int>(row.values.size()));
    EXPECT_EQ(out, std::string("kept|") + expected);
  }
  // A conversion without its value is copied, so that the row shows it.
  std::string out;
  const double one = 1.0;
  OrvexReportNumber::appendFormat(out, "%4.3f and %4.3f|%d", &one, 1);
  EXPECT_EQ(out, "1.000 and %4.3f|%d");
}

}  // namespace
