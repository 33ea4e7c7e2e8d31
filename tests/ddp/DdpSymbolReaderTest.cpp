// The one-pass symbol file reader must read every file exactly as the JSON tree parser does, or
// leave it to that parser: over every symbol file of the tests and examples, as written and laid
// out afresh (pretty, compact), and with small damage, both ways give the same symbol or the same
// failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "DdpSimError.h"
#include "DdpSimSymbolFile.h"
#include "ScratchFiles.h"

namespace {

namespace fs = std::filesystem;

// The formatted symbol, or the failure's status and message.
std::string outcome(bool tree, const std::string &text) {
  try {
    const DdpSimSymbol symbol = tree ? DdpSimSymbolFile::parseTree(text, "s.sym.json")
                                     : DdpSimSymbolFile::parse(text, "s.sym.json");
    return DdpSimSymbolFile::format(symbol);
  } catch (const DdpSimError &error) {
    return "status " + std::to_string(error.status()) + ": " + error.what();
  }
}

std::vector<fs::path> symbolFiles() {
  std::vector<fs::path> files;
  const fs::path root = fs::path(ORVEX_TEST_DATA).parent_path().parent_path();
  for (const char *folder : {"tests/data", "examples"}) {
    for (const auto &entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.size() > 9 &&
          name.compare(name.size() - 9, 9, ".sym.json") == 0) {
        files.push_back(entry.path());
      }
    }
  }
  return files;
}

TEST(DdpSymbolReader, ReadsEveryFileAsTheTreeParserDoes) {
  const std::vector<fs::path> files = symbolFiles();
  ASSERT_GT(files.size(), 10u);
  for (const fs::path &file : files) {
    SCOPED_TRACE(file.string());
    const std::string text = test_support::readFile(file.string());
    std::vector<std::string> variants = {text};
    try {
      const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
      variants.push_back(parsed.dump(2));
      variants.push_back(parsed.dump());
    } catch (const nlohmann::json::exception &) {
      // A malformed fixture: compared as it stands.
    }
    // Small damage: a cut, a stray byte, a doubled quote.
    variants.push_back(text.substr(0, text.size() / 2));
    variants.push_back(text.substr(0, text.size() / 3) + "#" + text.substr(text.size() / 3));
    const std::size_t quote = text.find('"', text.size() / 2);
    if (quote != std::string::npos)
      variants.push_back(text.substr(0, quote) + "\"" + text.substr(quote));
    for (const std::string &variant : variants) {
      EXPECT_EQ(outcome(false, variant), outcome(true, variant));
    }
  }
}

}  // namespace
