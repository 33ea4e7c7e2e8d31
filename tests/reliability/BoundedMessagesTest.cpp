// A name of any length in a failure's message: the message line stays a few kilobytes, keeps the
// name's two ends and says its length, through the host's messages, the symbol library's status
// texts and the tool's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexToDM.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"
#include "ToolProcess.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"

namespace {

const std::size_t kHugeName = 50u << 20;
// What "a few kilobytes" holds here: several cut names and the text around them.
const std::size_t kLongestLine = 8u << 10;

// A name that starts and ends recognisably, so that a cut shows both ends were kept.
std::string hugeName() { return "HEAD" + std::string(kHugeName - 8, 'n') + "TAIL"; }

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line short, and at least one naming the cut name by its ends and its length.
void expectBoundedLines(const std::string &text) {
  bool named = false;
  for (const std::string &line : linesOf(text)) {
    EXPECT_LT(line.size(), kLongestLine) << line.substr(0, 200);
    named = named ||
            (line.find("HEAD") != std::string::npos && line.find("TAIL") != std::string::npos &&
             line.find(" bytes in all) ...") != std::string::npos);
  }
  EXPECT_TRUE(named) << text.substr(0, 2000);
}

// The messages are read from the statuses and the tool's output, never shown.
class BoundedMessages : public ::testing::Test {
 protected:
  QuietMessageSink quiet{QuietMessageSink::Log::Kept};
};

TEST_F(BoundedMessages, AHostLibraryFileNamesItsHugeCellInAShortLine) {
  const std::string dir = test_support::scratchDir("reliability", "bounded-library");
  const std::string path = dir + "/lib.json";
  const std::string name = hugeName();
  test_support::writeFile(path,
                          "{\"format\": \"host-library\", \"version\": 1, \"name\": \"L\", "
                          "\"cells\": [{\"name\": \"" +
                              name + "\"}, {\"name\": \"" + name + "\"}]}");
  TqLibDMPI dmpi;
  KxStatus status;
  TqLibraryFile::load(dmpi, path.c_str(), &status);
  EXPECT_FALSE(status.isSuccess(1));
  const std::string text = status.getMessageText().c_str();
  EXPECT_NE(text.find("/cells/1/name"), std::string::npos) << text.substr(0, 2000);
  EXPECT_NE(text.find(path), std::string::npos);
  expectBoundedLines(text);
  // The message keeps its argument whole for whoever reads it as data.
  ASSERT_EQ(status.getMessageCount(), 1);
  std::size_t longest = 0;
  for (int i = 0; i < status.getMessage(0)->getArgCount(); ++i)
    longest =
        std::max(longest, static_cast<std::size_t>(status.getMessage(0)->getArg(i)->length()));
  EXPECT_GT(longest, kHugeName);
}

// A symbol file with a key of 50 MB: the symbol library's status text, and the system's report
// of it, stay short.
TEST_F(BoundedMessages, TheSymbolLibrarysStatusTextStaysShort) {
  const std::string component = test_support::scratchDir("reliability", "bounded-symbol") + "/big";
  std::filesystem::create_directories(component);
  test_support::writeFile(
      component + "/s.sym.json",
      "{\"format\": \"ddp-symbol\", \"version\": 1, \"" + hugeName() + "\": 1}");
  TqLibDMPI dmpi;
  KxStatus status;
  {
    KxString container(component.c_str());
    KxString cell("big");
    KxString mapFile;
    KxString target("LIB");
    OrvexToDM importer(&container, &cell, &mapFile, &target, &dmpi, true);
    importer.init(&status);
    importer.read(&status);
    importer.close(&status);
  }
  EXPECT_FALSE(status.isSuccess(1));
  const std::string text = status.getMessageText().c_str();
  EXPECT_NE(text.find("unknown key"), std::string::npos) << text.substr(0, 2000);
  expectBoundedLines(text);
}

// The tool's reason for a catalog it cannot read quotes the entry's key: cut too.
TEST_F(BoundedMessages, TheToolSaysWhyInShortLines) {
  const std::string dir = test_support::scratchDir("reliability", "bounded-tool");
  const std::string catalog = dir + "/big.json";
  test_support::writeFile(catalog,
                          "{ \"format\": \"cfpi-catalog\", \"version\": 1, \"entries\": "
                          "[ { \"key\": \"" +
                              hugeName() + "\\u0000\" } ] }");
  const ToolRun run =
      ToolProcess::run(ORVEX_TOOL_PATH, {"catalog", catalog}, dir, {{"MGC_HOME", ORVEX_MGC_HOME}});
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find("holds a NUL character at byte 52428801"), std::string::npos)
      << run.err.substr(0, 2000);
  expectBoundedLines(run.err);
}

}  // namespace
