// Writes the pages of render --all for a made-up library of N cells, straight through GalleryPage
// and the SVG renderer: the browser test's large library, made in a second where importing it
// would take minutes. Cell i is "c<i>", its vendor name "vend<i>", its pins A, B and SENSE<i>;
// the cells are added in byte order of their names, as a library file keeps them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "GalleryPage.h"
#include "SvgRenderer.h"
#include "ToolPaths.h"

using nlohmann::json;

namespace {

json port(const std::string &name, int x, int y) {
  return {{"name", name},        {"kind", "scalar"},  {"pin_type", 1},
          {"hot_spot", {x, y}},  {"connect", {x, y}}, {"name_at", {x + (x < 0 ? 30 : -30), y}},
          {"name_visible", true}};
}

json cellNumbered(int i) {
  const std::string name = "c" + std::to_string(i);
  json symbol = {
      {"name", "sym_1"},
      {"properties", {{{"name", "KTR_MENTOR_SYM_NAME"}, {"value", "vend" + std::to_string(i)}}}},
      {"graphics", {{{"kind", "rectangle"}, {"corners", {0, 0, 100, 120}}}}},
      {"ports",
       {port("A", -25, 30), port("B", -25, 90), port("SENSE" + std::to_string(i), 125, 60)}}};
  json part = {{"name", name},
               {"port_maps",
                {{{"port", "A"}, {"pin", "1"}},
                 {{"port", "B"}, {"pin", "2"}},
                 {{"port", "SENSE" + std::to_string(i)}, {"pin", "3"}}}}};
  return {{"name", name}, {"properties", json::array()}, {"symbols", {symbol}}, {"parts", {part}}};
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CELLS DIR\n", argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const std::string directory = argv[2];
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(i);
  std::sort(numbers.begin(), numbers.end(),
            [](int left, int right) { return std::to_string(left) < std::to_string(right); });
  try {
    ToolPaths::makeOutputDirectory(directory);
    GalleryPage page("made-up", "made-up.json", directory);
    const SvgRenderer renderer;
    // Each picture written into a small staging directory, then moved beside the page: a write
    // looks through its directory for stale temporaries, which over 10,000 files takes seconds.
    const std::string staging = directory + ".staging";
    ToolPaths::makeOutputDirectory(staging);
    for (int i : numbers) {
      const json cell = cellNumbered(i);
      const std::string picture = cell["name"].get<std::string>() + ".svg";
      // Unsynced: the pictures live only as long as the test run that reads them.
      ToolPaths::writeScratchFile(staging + "/" + picture, renderer.render(cell, ""));
      std::filesystem::rename(staging + "/" + picture, directory + "/" + picture);
      page.addCell(cell, {{"sym_1", "1[1]"}}, picture, "");
    }
    std::filesystem::remove(staging);
    for (const std::string &failure : page.finish()) std::fprintf(stderr, "%s\n", failure.c_str());
    return page.isIndexWritten() ? 0 : 1;
  } catch (const std::exception &error) {  // a write, or a move (filesystem_error)
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
