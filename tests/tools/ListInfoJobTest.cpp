// orvex list driven as a user would, over the examples and small components of its own: what it
// shows, that its JSON says what its text says, and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const char *const kExampleNames[] = {"74x00", "74x374", "hdr2x20", "lm358"};

void writeText(const std::string &path, const std::string &text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A symbol file with one pin per name, each of the given vendor pin type.
std::string symbolWithPins(const std::vector<std::string> &pins, const char *type = "IN") {
  std::string items;
  int n = 0;
  for (const std::string &pin : pins) {
    ++n;
    items += std::string(items.empty() ? "" : ",") + R"({"pin": {"handle": "P)" +
             std::to_string(n) + R"(", "at": [-1, )" + std::to_string(n) +
             R"(], "properties": [{"name": "PIN", "value": ")" + pin +
             R"("}, {"name": "PINTYPE", "value": ")" + type + R"("}]}})";
  }
  return R"({"format": "ddp-symbol", "version": 1, "items": [)" + items + "]}";
}

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string> &items) {
  if (items.empty()) return "-";
  std::string text;
  for (const std::string &item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

class ListInfoJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = (fs::path(ORVEX_BUILD_DIR) / "scratch" / "list-info" / info->name()).generic_string();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch + "/run");
    // Copies: nothing a test does can touch the examples.
    fs::copy(kExamples, scratch + "/examples", fs::copy_options::recursive);
  }

  ToolRun orvex(const std::vector<std::string> &args) const {
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run",
                            {{"ORVEX_EXAMPLES", scratch + "/examples"}});
  }

  std::string example(const char *name) const { return scratch + "/examples/" + name; }
  std::string path(const std::string &name) const { return scratch + "/" + name; }

  // Two symbols, the second used by two functions: the registration names are not the order of
  // the symbols alone.
  std::string writePair() const {
    const std::string dir = path("own/pair");
    writeText(dir + "/a.sym.json", symbolWithPins({"X"}));
    writeText(dir + "/b.sym.json", symbolWithPins({"Y"}, "OUT"));
    writeText(dir + "/pair.map",
              "SYMBOL 1 0\n PIN \"X\" \"1\"\nSYMBOL 2 0\n PIN \"Y\" \"2\"\nSYMBOL 3 0\n"
              " PIN \"Y\" \"3\"\n");
    return dir;
  }
  // No map file: no part, so no registration.
  std::string writeBare() const {
    const std::string dir = path("own/bare");
    writeText(dir + "/a.sym.json", symbolWithPins({"X"}));
    return dir;
  }

  // Every example, the pair and the bare component imported into one library file.
  std::string importAll() const {
    std::vector<std::string> args = {"import"};
    for (const char *name : kExampleNames) args.push_back(example(name));
    args.push_back(writePair());
    args.push_back(writeBare());
    const std::string library = path("lib.json");
    args.insert(args.end(), {"--library", library});
    const ToolRun run = orvex(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return library;
  }

  std::string scratch;
};

TEST_F(ListInfoJobTest, ListShowsEveryCellWithItsSymbolsPinsPartsAndRegistration) {
  const std::string library = importAll();
  const ToolRun run = orvex({"list", "--library", library});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "74x00  symbols sym_1=nand2  pins 3  parts 74x00  registration sym_1=1[4]\n"
            "74x374  symbols sym_1=reg8  pins 4  parts 74x374  registration sym_1=1[1]\n"
            "hdr2x20  symbols sym_1=conn40  pins 40  parts hdr2x20  registration sym_1=1[1]\n"
            "lm358  symbols sym_1=opamp  pins 3  parts lm358  registration sym_1=1[2]\n"
            "pair  symbols sym_1=a,sym_2=b  pins 2  parts pair  registration sym_1=1[1],sym_2=2[2]\n"
            "bare  symbols sym_1=a  pins 1  parts -  registration -\n");
  EXPECT_EQ(run.err, "orvex list: 6 cells, 7 symbols, 53 pins, 5 parts, 0 messages; library \"lib\" in " +
                         library + "\n");
}

TEST_F(ListInfoJobTest, ListedRegistrationsAreTheOnesTheExportWrites) {
  const std::string library = importAll();
  const ToolRun listed = orvex({"list", "--library", library, "--format", "json"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  const json document = json::parse(listed.out);
  ASSERT_EQ(document["records"].size(), 6u);
  for (const json &cell : document["records"]) {
    const std::string name = cell["cell"];
    SCOPED_TRACE(name);
    std::map<std::string, std::string> registrations;
    for (const json &registration : cell["registration"]) {
      registrations[registration["symbol"]] = registration["name"];
    }
    const ToolRun exported =
        orvex({"export", "--library", library, "--cell", name, "--out", path("out")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    for (const json &symbol : cell["symbols"]) {
      std::ifstream file(path("out/" + name + "/" + symbol["vendor_name"].get<std::string>() +
                              ".sym.json"));
      const json written = json::parse(file);
      const std::string host = symbol["name"];
      const std::string expected = registrations.count(host) ? registrations[host] : "";
      EXPECT_EQ(written.value("registration", json::object()).value("name", ""), expected) << host;
    }
  }
}

TEST_F(ListInfoJobTest, ListJsonSaysWhatTheTextSays) {
  const std::string library = importAll();
  const ToolRun text = orvex({"list", "--library", library});
  const ToolRun asJson = orvex({"list", "--library", library, "--format", "json"});
  ASSERT_EQ(text.code, 0) << text.err;
  ASSERT_EQ(asJson.code, 0) << asJson.err;
  EXPECT_EQ(asJson.err, text.err);
  const json document = json::parse(asJson.out);
  EXPECT_EQ(document["job"], "list");
  std::string rebuilt;
  for (const json &cell : document["records"]) {
    std::vector<std::string> symbols;
    long pins = 0;
    for (const json &symbol : cell["symbols"]) {
      symbols.push_back(symbol["name"].get<std::string>() + "=" +
                        symbol["vendor_name"].get<std::string>());
      pins += symbol["pins"].get<long>();
    }
    EXPECT_EQ(cell["pins"].get<long>(), pins);
    std::vector<std::string> registered;
    for (const json &registration : cell["registration"]) {
      registered.push_back(registration["symbol"].get<std::string>() + "=" +
                           registration["name"].get<std::string>());
    }
    EXPECT_EQ(cell["registration_part"].is_null(), cell["parts"].empty());
    rebuilt += cell["cell"].get<std::string>() + "  symbols " + joined(symbols) + "  pins " +
               std::to_string(pins) + "  parts " +
               joined(cell["parts"].get<std::vector<std::string>>()) + "  registration " +
               joined(registered) + "\n";
  }
  EXPECT_EQ(rebuilt, text.out);
}

TEST_F(ListInfoJobTest, UnreadableInputExitsWithTwoAndItsReason) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"import", example("74x00"), "--library", library}).code, 0);
  const std::string missing = path("missing.json");
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the whole of standard error; empty: only the reason's word
    const char *word;
  };
  const Case cases[] = {
      {{"list", "--library", missing}, "orvex: cannot read " + missing + ": no such file\n", ""},
      {{"list", "--library", scratch}, "orvex: cannot read " + scratch + ": is a directory\n", ""},
      {{"list", "--library", library, "--name", "other"}, "", "\"other\""},
      {{"list", "--library", library, "--format", "yaml"}, "", "--format"},
  };
  for (const Case &c : cases) {
    std::string shown;
    for (const std::string &arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, c.message);
    } else {
      EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
      EXPECT_NE(run.err.find(c.word), std::string::npos) << run.err;
    }
  }
}

}  // namespace
