// The export at the records' capacities: texts of 1023, 1024 and 100,000 characters and point
// lists of 4000, 4001 and 100,000 points. What fits is written whole and silently; what does not is
// cut to the capacity with a warning, and the export still succeeds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "KxArrayOb.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "SweepJobs.h"
#include "TqLibDMPI.h"
#include "TqPoint2D.h"

namespace {

// One row of the suite: an element of the given size goes in and kept characters or points must
// come out. The warning also sets the expected message count: null means no message at all, a
// number means exactly one message with that number.
struct LimitCase {
  // The test compares only with "text"; any other value takes the polygon branch.
  const char *kind;  // "text" or "polygon"
  int given;
  int kept;
  const char *warning;  // message number, or null
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LimitCase.
void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.kind << " of " << c.given; }

class ExportLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ExportLimits, WhatFitsIsWrittenAndTheRestIsCutWithAWarning) {
  const LimitCase &c = GetParam();
  TqLibDMPI dmpi;
  dmpi.addLibrary("LIB");
  dmpi.setObjContext(TqLibDMPI::ContextLibrary, "LIB");
  dmpi.addCell("c", nullptr);
  dmpi.setObjContext(TqLibDMPI::ContextCell, "c");
  dmpi.addSymbol("sym_1", false, false, nullptr, 0);
  dmpi.setObjContext(TqLibDMPI::ContextSymbol, "sym_1");
  const bool text = std::string(c.kind) == "text";
  if (text) {
    const std::string content(static_cast<std::size_t>(c.given), 'x');
    dmpi.addText(content.c_str(), 0, 0, 0, 0, 0, 0, 0.0, 25, -1, 0, 6, 4, nullptr, false, nullptr);
  } else {
    KxArrayOb points(true, false, false);
    // Each x equals the point's index, so the last point in the file shows where the list was cut.
    for (int i = 0; i < c.given; ++i) points.setAt(i, new TqPoint2D(i, i % 3));
    dmpi.addPolygon(&points, 0, 1, 0, 4, nullptr, false, nullptr);
  }

  // Kind and size together name the directory, such as limits-text-1024, so two rows must not
  // share both.
  const std::string out = sweep::scratchDir(std::string("limits-") + c.kind + "-" + std::to_string(c.given));
  sweep::freshDir(out);
  KxStatus status;
  {
    KxString outputDir(out.c_str());
    KxString library("LIB");
    KxString cell("c");
    KxString part("c");
    OrvexWriterVisitor visitor(&outputDir, &library, &cell, &part, &dmpi, &status);
    visitor.write(&status);
  }
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  // Asserted, because getMessage(0) below needs a message to exist.
  ASSERT_EQ(status.getMessageCount(), c.warning != nullptr ? 1 : 0) << status.getMessageText().c_str();
  if (c.warning != nullptr) {
    EXPECT_EQ(std::string(status.getMessage(0)->getNumber().c_str()), c.warning);
  }

  const nlohmann::json symbol = nlohmann::json::parse(sweep::readFile(out + "/c/sym_1.sym.json"));
  const nlohmann::json &element = symbol["items"][0]["graphics"]["elements"][0];
  if (text) {
    EXPECT_EQ(element["text"].get<std::string>(), std::string(static_cast<std::size_t>(c.kept), 'x'));
  } else {
    ASSERT_EQ(element["points"].size(), static_cast<std::size_t>(c.kept));
    // Coordinates are written divided by 25. With 4000 points kept, index 3999 holds 3999 / 25 =
    // 159.96, and multiplying by 25 must give 3999 again.
    EXPECT_EQ(element["points"][static_cast<std::size_t>(c.kept) - 1][0].get<double>() * 25.0, c.kept - 1.0);
  }
}

// Each kind has the largest size that fits, one more than that, and one far beyond. If a capacity
// changes, given and kept must change together.
INSTANTIATE_TEST_SUITE_P(Capacities, ExportLimits,
                         ::testing::Values(LimitCase{"text", 1023, 1023, nullptr},
                                           LimitCase{"text", 1024, 1023, "383"},
                                           LimitCase{"text", 100000, 1023, "383"},
                                           LimitCase{"polygon", 4000, 4000, nullptr},
                                           LimitCase{"polygon", 4001, 4000, "378"},
                                           LimitCase{"polygon", 100000, 4000, "378"}));

}  // namespace
