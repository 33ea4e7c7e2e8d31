// Names that could lead an export out of its output directory, or that the file system refuses:
// cell, part and vendor symbol names. Whatever the name, nothing is written outside the output
// directory, and a name that is not used as given is refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "KxStatus.h"
#include "SweepJobs.h"
#include "TqLibDMPI.h"

namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char *id;
  const char *cell;
  const char *part;
  const char *symbol;  // the vendor name the symbol carries
  bool refused;        // on every platform
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.id; }

class ExportNames : public ::testing::TestWithParam<NameCase> {};

// Builds one cell with one symbol and a part, named as the case says; for an empty part name,
// which the host refuses, the cell holds the part "p".
void buildCell(TqLibDMPI &dmpi, const NameCase &c) {
  dmpi.addLibrary("LIB");
  dmpi.setObjContext(TqLibDMPI::ContextLibrary, "LIB");
  dmpi.addCell(c.cell, nullptr);
  dmpi.setObjContext(TqLibDMPI::ContextCell, c.cell);
  dmpi.addSymbol("sym_1", false, false, nullptr, 0);
  dmpi.setObjContext(TqLibDMPI::ContextSymbol, "sym_1");
  dmpi.addProperty("KTR_MENTOR_SYM_NAME", c.symbol, nullptr, true);
  dmpi.addLine(0, 0, 50, 0, 0, 1, 0, 4, nullptr, false, nullptr, 0);
  dmpi.setObjContext(TqLibDMPI::ContextCell, c.cell);
  dmpi.addPartElec(*c.part != '\0' ? c.part : "p", nullptr, 0);
}

TEST_P(ExportNames, NothingLeavesTheOutputDirectory) {
  const NameCase &c = GetParam();
  // The output directory sits alone in a sandbox, so that anything written beside it shows.
  const std::string sandbox = sweep::scratchDir(std::string("names-") + c.id);
  sweep::freshDir(sandbox);
  const std::string out = sandbox + "/out/deeper";
  fs::create_directories(out);

  TqLibDMPI dmpi;
  buildCell(dmpi, c);
  KxStatus status;
  {
    KxString outputDir(out.c_str());
    KxString library("LIB");
    KxString cell(c.cell);
    KxString part(c.part);
    OrvexWriterVisitor visitor(&outputDir, &library, &cell, &part, &dmpi, &status);
    visitor.write(&status);
  }

  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(sandbox, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    const std::string relative = fs::relative(it->path(), sandbox).generic_string();
    EXPECT_TRUE(relative == "out" || relative == "out/deeper" || relative.rfind("out/deeper/", 0) == 0)
        << relative << " is outside the output directory";
  }
  if (c.refused) {
    EXPECT_FALSE(status.isSuccess(1));
    EXPECT_GT(status.getMessageCount(), 0) << "refused without saying why";
  }
  if (status.isSuccess(1)) {
    // Accepted: the component is there, under the output directory.
    EXPECT_FALSE(sweep::filesUnder(out).empty());
  } else {
    EXPECT_GT(status.getMessageCount(), 0) << "failed without saying why";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Unsafe, ExportNames,
    ::testing::Values(NameCase{"dot_cell", ".", "p", "s", true},
                      NameCase{"dotdot_cell", "..", "p", "s", true},
                      NameCase{"backslash_dotdot_cell", "a\\..\\b", "p", "s", true},
                      NameCase{"empty_cell", "", "p", "s", true},
                      NameCase{"slash_dotdot_cell", "a/../b", "p", "s", false},
                      NameCase{"empty_part", "c", "", "s", true},
                      NameCase{"dot_part", "c", ".", "s", true},
                      NameCase{"dotdot_part", "c", "..", "s", true},
                      NameCase{"backslash_dotdot_part", "c", "a\\..\\b", "s", true},
                      NameCase{"dotdot_symbol", "c", "p", "..", true},
                      NameCase{"dot_symbol", "c", "p", ".", true},
                      NameCase{"slash_dotdot_symbol", "c", "p", "../../x", true},
                      NameCase{"backslash_dotdot_symbol", "c", "p", "a\\..\\b", true},
                      // Refused by some file systems only (Windows): refused or written inside.
                      NameCase{"colon_cell", "a:b", "p", "s", false},
                      NameCase{"wildcard_cell", "a*b?", "p", "s", false},
                      NameCase{"angle_part", "c", "<p>", "s", false},
                      NameCase{"pipe_symbol", "c", "p", "a|b\"", false}),
    [](const ::testing::TestParamInfo<NameCase> &param) { return std::string(param.param.id); });

}  // namespace
