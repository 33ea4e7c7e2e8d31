// The order of the gallery's names, and the pages GalleryPage writes, in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GalleryPage.h"
#include "NaturalNameOrder.h"
#include "ScratchFiles.h"

using nlohmann::json;
using test_support::readFile;

namespace {

int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(NaturalNameOrderTest, ComparesDigitRunsAsNumbersAndLettersInAnyCase) {
  struct Case {
    const char *left;
    const char *right;
    int expected;
  };
  const Case cases[] = {
      {"c2", "c10", -1},  // the number, not its first digit
      {"c10", "c2", 1},
      {"c9", "c10", -1},
      {"U9A", "U10", -1},  // a number in the middle
      {"74x00", "74x374", -1},
      {"R1C2", "R1C10", -1},  // each run of digits on its own
      {"R2C1", "R10C1", -1},
      {"c007", "c7", -1},  // the same number: the bytes decide
      {"c7", "c007", 1},
      {"c0", "c000", -1},
      {"c000", "c1", -1},
      {"lm358", "LM324", 1},   // letters in any case
      {"LM358", "lm358", -1},  // the same but for case: the bytes decide
      {"abc", "ABD", -1},
      {"c", "c1", -1},  // a name before its longer names
      {"c1", "c", 1},
      {"", "a", -1},
      {"", "", 0},
      {"c10", "c10", 0},
      {"a-1", "a1", -1},  // '-' comes before the digits, the digits before letters
      {"a1", "aa", -1},
      {"a_1", "a1", 1},  // '_' after the digits, as in their bytes
      {"n18446744073709551616", "n18446744073709551615", 1},  // longer than any integer type
      {"n99999999999999999999999", "n100000000000000000000000", -1},
      {"\xc3\xa9"
       "2",
       "\xc3\xa9"
       "10",
       -1},  // bytes past ASCII as they come
      {"z", "\xc3\xa9", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.left) + " against " + c.right);
    EXPECT_EQ(sign(NaturalNameOrder::compare(c.left, c.right)), c.expected);
    EXPECT_EQ(NaturalNameOrder()(c.left, c.right), c.expected < 0);
  }
}

// Names made of a few letters, digits with and without leading zeros and separators: the order
// must be a strict total order (a sort that tie-breaks nothing is then the same on every run),
// and it puts numbered names in counting order.
TEST(NaturalNameOrderTest, IsATotalOrderOverGeneratedNames) {
  const char *const pieces[] = {"c", "C", "0", "01", "1", "2", "10", "009", "-", "_", "x"};
  std::set<std::string> made = {""};
  for (const char *first : pieces) {
    for (const char *second : pieces) made.insert(std::string(first) + second);
  }
  const std::vector<std::string> names(made.begin(), made.end());
  for (const std::string &name : names) {
    for (const std::string &other : names) {
      const int forward = NaturalNameOrder::compare(name, other);
      ASSERT_EQ(sign(forward), -sign(NaturalNameOrder::compare(other, name))) << name << other;
      ASSERT_EQ(forward == 0, name == other) << name << " " << other;
    }
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end(), NaturalNameOrder());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    for (std::size_t j = i + 1; j < sorted.size(); ++j) {
      ASSERT_LT(NaturalNameOrder::compare(sorted[i], sorted[j]), 0)
          << sorted[i] << " " << sorted[j];
    }
  }

  std::vector<std::string> numbered;
  for (int i = 0; i < 1200; ++i) numbered.push_back("cell" + std::to_string(i));
  std::vector<std::string> shuffled = numbered;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(29));
  std::sort(shuffled.begin(), shuffled.end(), NaturalNameOrder());
  EXPECT_EQ(shuffled, numbered);
}

json cellNamed(const std::string &name, const std::string &vendor, const std::string &pin) {
  return {{"name", name},
          {"symbols",
           {{{"name", "sym_1"},
             {"properties", {{{"name", "KTR_MENTOR_SYM_NAME"}, {"value", vendor}}}},
             {"ports", {{{"name", pin}}, {{"name", "A"}}, {{"name", pin}}}}}}}};
}

// The index's data block, which must hold no character that could end it.
json dataBlockOf(const std::string &index) {
  const std::string start = "<script type=\"application/json\" id=\"cell-data\">";
  const std::size_t begin = index.find(start) + start.size();
  const std::string data = index.substr(begin, index.find("</script>", begin) - begin);
  EXPECT_EQ(data.find_first_of("<>&"), std::string::npos) << data;
  return json::parse(data);
}

// The data block's rows, in the order the index holds them: name and place of each.
std::vector<std::string> rowsOf(const std::string &index) {
  const json rows = dataBlockOf(index);
  std::vector<std::string> names;
  for (const json &row : rows) {
    names.push_back(row[0].get<std::string>() + "@" + std::to_string(row[1].get<int>()));
  }
  return names;
}

// Cells added in any order: a cells page is on the disk as soon as it fills, each page holds the
// cells in the order added, and the index lists every cell in natural order with its place.
TEST(GalleryPageTest, WritesEachCellsPageAsItFillsAndTheIndexInNaturalOrder) {
  const std::string dir = test_support::scratchDir("gallery-page", "pages");
  const std::size_t count = GalleryPage::kCellsPerPage * 2 + 7;
  std::vector<int> numbers;
  for (std::size_t i = 0; i < count; ++i) numbers.push_back(static_cast<int>(i));
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
  GalleryPage page("lib", "lib.json", dir);
  for (std::size_t added = 0; added < count; ++added) {
    const std::string name = "c" + std::to_string(numbers[added]);
    page.addCell(cellNamed(name, "v", "P"), {}, name + ".svg", "");
    // The page of the cells added so far is out exactly when it is full.
    EXPECT_EQ(std::filesystem::exists(dir + "/" + GalleryPage::getCellsPageName(added)),
              (added + 1) % GalleryPage::kCellsPerPage == 0)
        << added;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/index.html"));
  EXPECT_TRUE(page.finish().empty());
  EXPECT_TRUE(page.isIndexWritten());
  EXPECT_EQ(page.getCellsPageCount(), 3u);

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t added =
        std::find(numbers.begin(), numbers.end(), static_cast<int>(i)) - numbers.begin();
    expected.push_back("c" + std::to_string(i) + "@" + std::to_string(added));
  }
  EXPECT_EQ(rowsOf(readFile(dir + "/index.html")), expected);
  for (std::size_t added = 0; added < count; ++added) {
    const std::string cells = readFile(dir + "/" + GalleryPage::getCellsPageName(added));
    EXPECT_NE(cells.find("<section class=\"cell\" id=\"cell-" + std::to_string(added) +
                         "\">\n<h2>c" + std::to_string(numbers[added]) + "</h2>"),
              std::string::npos)
        << added;
  }
  const std::string last = readFile(dir + "/cells-3.html");
  EXPECT_NE(last.find("<title>Library lib, cells 201 to 207</title>"), std::string::npos);
  std::size_t sections = 0;
  for (std::size_t at = last.find("<section "); at != std::string::npos;
       at = last.find("<section ", at + 1)) {
    ++sections;
  }
  EXPECT_EQ(sections, count - 2 * GalleryPage::kCellsPerPage);
}

// A name, vendor name or pin name that reads as markup stays data: the data block cannot be closed
// or commented from inside, and each name is kept once with its newlines apart.
TEST(GalleryPageTest, NamesInTheDataBlockCannotEndIt) {
  const std::string dir = test_support::scratchDir("gallery-page", "escaped");
  GalleryPage page("lib", "lib.json", dir);
  const std::string name = "a</script><script>alert(1)</script>";
  page.addCell(cellNamed(name, "<!--v&", "P</SCRIPT"), {}, "", "why <b>");
  ASSERT_TRUE(page.finish().empty());
  const json rows = dataBlockOf(readFile(dir + "/index.html"));
  const json expected = {{name, 0, "", "why <b>", "<!--v&", "P</SCRIPT\nA"}};
  EXPECT_EQ(rows, expected);
}

// A page that cannot be written is said so with its path and reason; the others are written.
TEST(GalleryPageTest, APageThatCannotBeWrittenIsReportedAndTheRestWritten) {
  const std::string dir = test_support::scratchDir("gallery-page", "blocked");
  std::filesystem::create_directories(dir + "/cells-2.html");
  GalleryPage page("lib", "lib.json", dir);
  for (std::size_t i = 0; i < GalleryPage::kCellsPerPage * 2 + 1; ++i)
    page.addCell(cellNamed("c" + std::to_string(i), "v", "P"), {}, "", "none");
  const std::vector<std::string> failures = page.finish();
  EXPECT_EQ(failures,
            std::vector<std::string>{"cannot write " + dir + "/cells-2.html: is a directory"});
  EXPECT_TRUE(page.isIndexWritten());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/cells-1.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/cells-3.html"));
}

}  // namespace
