// The pictures of render keep their texts apart: read back from the SVG alone (text boxes from
// the glyph metrics of the font the picture names), no two texts overlap, no text crosses a line
// of the drawing or a hot spot, and every text stays in its panel. Checked on the examples as the
// tool draws them, on the crowded fixtures of tests/data/tools/render and on generated cells; the
// font's widths themselves are checked against a real browser's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "CrowdedCellGenerator.h"
#include "SvgPictureGeometry.h"
#include "SvgRenderer.h"
#include "ScratchFiles.h"
#include "TextMetrics.h"
#include "ToolTest.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kCrowded = std::string(ORVEX_TEST_DATA) + "/tools/render/crowded.json";
// The SVG's numbers have two decimals.
const double kRounding = 0.02;

std::string describe(const SvgPictureGeometry::Text &text) {
  std::ostringstream out;
  out << text.cssClass << " \"" << text.text << "\" [" << text.box.left << ", " << text.box.bottom
      << ", " << text.box.right << ", " << text.box.top << "]";
  return out.str();
}

// Every broken promise, one line each; empty when the picture keeps them all. A line's ink is as
// wide as its stroke.
std::vector<std::string> layoutFaults(const std::string &svg) {
  const SvgPictureGeometry picture(svg);
  std::vector<std::string> faults;
  if (picture.fontStyle.find("font-family: 'Liberation Sans'") != 0)
    faults.push_back("the texts' font is not pinned: " + picture.fontStyle);
  for (std::size_t i = 0; i < picture.texts.size(); ++i) {
    const SvgPictureGeometry::Text &text = picture.texts[i];
    const LayoutBox box = text.box.grownBy(-kRounding);
    for (std::size_t j = i + 1; j < picture.texts.size(); ++j) {
      if (box.overlaps(picture.texts[j].box))
        faults.push_back(describe(text) + " overlaps " + describe(picture.texts[j]));
    }
    for (std::size_t k = 0; k < picture.segments.size(); ++k) {
      const LayoutSegment &s = picture.segments[k];
      if (box.grownBy(picture.halfWidths[k]).isCrossedBy(s)) {
        faults.push_back(describe(text) + " crosses the line " + std::to_string(s.x1) + "," +
                         std::to_string(s.y1) + " " + std::to_string(s.x2) + "," + std::to_string(s.y2));
      }
    }
    for (const LayoutBox &hot : picture.hotSpots) {
      if (box.overlaps(hot)) faults.push_back(describe(text) + " covers a hot spot");
    }
    bool inPanel = false;
    for (const LayoutBox &panel : picture.panels) {
      inPanel = inPanel || (box.left >= panel.left && box.right <= panel.right &&
                            box.bottom >= panel.bottom && box.top <= panel.top);
    }
    if (!inPanel) faults.push_back(describe(text) + " leaves its panel");
  }
  return faults;
}

json readLibrary(const std::string &file) {
  std::ifstream in(file);
  return json::parse(in);
}

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

TEST(PictureLayoutTest, GeneratedCrowdedCellsKeepTheirTextsApart) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CrowdedCellGenerator generator(seed);
    const json cell = generator.next("crowded" + std::to_string(seed));
    const std::string svg = SvgRenderer().render(cell, "");
    const std::vector<std::string> faults = layoutFaults(svg);
    EXPECT_TRUE(faults.empty()) << joined(faults);
    // Each pin shows its numbers, whole, wrapped or shortened: none is left out.
    const SvgPictureGeometry picture(svg);
    std::size_t lists = 0;
    for (const SvgPictureGeometry::Text &text : picture.texts) {
      if (text.cssClass == "pnum" && (text.tooltip.empty() || text.text.back() != ',')) ++lists;
    }
    EXPECT_EQ(lists, cell["symbols"][0]["ports"].size());
  }
}

TEST(PictureLayoutTest, TheCrowdedFixturesKeepTheirTextsApart) {
  const json library = readLibrary(kCrowded);
  ASSERT_GE(library["cells"].size(), 5u);
  for (const json &cell : library["cells"]) {
    SCOPED_TRACE(cell.value("name", ""));
    const std::vector<std::string> faults = layoutFaults(SvgRenderer().render(cell, ""));
    EXPECT_TRUE(faults.empty()) << joined(faults);
  }
}

// A list too long for its pin is wrapped onto lines that read as the list, or shortened to a
// start of it and "…"; the whole list is the tooltip of each piece.
TEST(PictureLayoutTest, LongNumberListsWrapOrShortenWithTheWholeListAsTooltip) {
  const json library = readLibrary(kCrowded);
  std::size_t wrapped = 0, shortened = 0;
  for (const json &cell : library["cells"]) {
    const SvgPictureGeometry picture(SvgRenderer().render(cell, ""));
    std::map<std::string, std::string> linesByTooltip;
    for (const SvgPictureGeometry::Text &text : picture.texts) {
      if (text.cssClass != "pnum" || text.tooltip.empty()) continue;
      const std::string whole = text.tooltip.substr(text.tooltip.find(": ") + 2);
      const std::string ellipsis = TextMetrics::kEllipsis;
      if (text.text.size() > ellipsis.size() &&
          text.text.compare(text.text.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
        ++shortened;
        const std::string start = text.text.substr(0, text.text.size() - ellipsis.size());
        EXPECT_EQ(whole.rfind(start, 0), 0u) << text.text << " of " << whole;
      } else {
        linesByTooltip[text.tooltip] += text.text;
      }
    }
    for (const auto &lines : linesByTooltip) {
      ++wrapped;
      EXPECT_EQ(lines.first.substr(lines.first.find(": ") + 2), lines.second);
    }
  }
  EXPECT_GT(wrapped, 0u);
  EXPECT_GT(shortened, 0u);
}

// Sizes in the host's proportions, with no floor or cap: two labels of heights 5 and 6 stay 5 to
// 6, and a pin's numbers are a fixed share of its name.
TEST(PictureLayoutTest, TextSizesFollowTheHostsHeights) {
  json cell = readLibrary(kCrowded)["cells"][2];
  json &properties = cell["symbols"][0]["properties"];
  properties[1]["display"]["height"] = 5;
  properties[2]["display"]["height"] = 6;
  const SvgPictureGeometry picture(SvgRenderer().render(cell, ""));
  std::map<std::string, double> heights;
  for (const SvgPictureGeometry::Text &text : picture.texts) {
    heights[text.cssClass + " " + text.text] = text.box.top - text.box.bottom;
  }
  const std::string svg = SvgRenderer().render(cell, "");
  const auto sizeOf = [&svg](const std::string &cssClass, const std::string &text) {
    const std::size_t end = svg.find(">" + text + "</text>");
    const std::size_t start = svg.rfind("<text class=\"" + cssClass + "\"", end);
    const std::size_t at = svg.find("font-size=\"", start) + 11;
    return std::stod(svg.substr(at, svg.find('"', at) - at));
  };
  EXPECT_NEAR(sizeOf("sprop", "U?") / sizeOf("sprop", "LONG_LISTS"), 5.0 / 6.0, 0.01);
  const double name = sizeOf("pname", "GATE");
  EXPECT_NEAR(sizeOf("pnum", "1,2,3,4,5,6,7,8,") / name, 0.75, 0.01) << svg;
}

class PictureToolTest : public ToolTest {
 protected:
  PictureToolTest() : ToolTest("pictures") {}
};

// The examples as a user draws them: import, then render --all.
TEST_F(PictureToolTest, TheExamplesKeepTheirTextsApart) {
  useBundledExamples();
  const std::string library = path("examples.json");
  std::vector<std::string> import = {"-q", "import"};
  for (const char *name : {"74x00", "74x374", "hdr2x20", "lm358"}) import.push_back(examples + "/" + name);
  import.insert(import.end(), {"--library", library});
  ASSERT_EQ(orvex(import).code, 0);
  ASSERT_EQ(orvex({"-q", "render", "--library", library, "--all", "--out", path("pictures")}).code, 0);
  for (const char *name : {"74x00", "74x374", "hdr2x20", "lm358"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> faults =
        layoutFaults(test_support::readFile(path("pictures/") + name + ".svg"));
    EXPECT_TRUE(faults.empty()) << joined(faults);
  }
}

// The widths the layout reckons with are the ones a browser draws: each text of the crowded
// pictures, measured by Chromium in the font the picture names, against the font's table.
TEST_F(PictureToolTest, ABrowserMeasuresTheTextsAsTheLayoutDoes) {
  const std::string browser = ORVEX_HEADLESS_BROWSER;
  if (browser.empty()) GTEST_SKIP() << "no headless browser was found when the build was configured";
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
  const json library = readLibrary(kCrowded);
  for (const json &cell : library["cells"]) {
    const std::string svg = SvgRenderer().render(cell, "");
    page += svg.substr(svg.find("<svg"));
  }
  page += "<pre id=\"widths\"></pre>\n<script>\nvar rows = [];\n"
          "document.querySelectorAll('svg text').forEach(function (t) {\n"
          "  var shown = t.lastChild.nodeValue;\n"
          "  rows.push(t.getAttribute('font-size') + '\\t' + t.getComputedTextLength() + '\\t' + shown);\n"
          "});\n"
          "document.getElementById('widths').textContent = rows.join('\\n');\n</script>\n</body></html>\n";
  test_support::writeFile(path("widths.html"), page);
  std::vector<std::string> args = {"--disable-gpu", "--user-data-dir=" + path("profile"),
                                   "--dump-dom", "file://" + fs::absolute(path("widths.html")).generic_string()};
#if !defined(_WIN32)
  // The browser's sandbox needs privileges that root in a container does not have.
  if (geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
#endif
  const ToolRun run = ToolProcess::run(browser, args, scratch + "/run");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::size_t start = run.out.find("<pre id=\"widths\">");
  ASSERT_NE(start, std::string::npos) << run.out.substr(0, 2000);
  std::istringstream rows(run.out.substr(start + 17, run.out.find("</pre>", start) - start - 17));
  std::string row;
  std::size_t measured = 0;
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    double size = 0, width = 0;
    std::string text;
    fields >> size >> width;
    std::getline(fields >> std::ws, text);
    for (const auto &entity : {std::pair<const char *, const char *>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
      for (std::size_t at = text.find(entity.first); at != std::string::npos; at = text.find(entity.first))
        text.replace(at, std::string(entity.first).size(), entity.second);
    }
    EXPECT_NEAR(width, TextMetrics::getWidth(text, size), 0.05 + 0.002 * width) << row;
    ++measured;
  }
  EXPECT_GT(measured, 300u);
}

}  // namespace
