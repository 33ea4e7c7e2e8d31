// The sweep: generated components, each imported, exported, imported again, compared on both
// sides and checked, against invariants rather than recorded outputs (SweepInvariants.h).
//
//   ORVEX_SWEEP_SEED       the sweep's seed (default 24)
//   ORVEX_SWEEP_COUNT      how many components (default 2000)
//   ORVEX_SWEEP_COMPONENT  one component's seed, as a failure prints it: only that component runs
//                          and its files are kept
//   ORVEX_SWEEP_SHOW       how many failing components are shown whole (default 10)
//
// The files of each failing component shown are kept under <build>/scratch/sweep/failed/<seed>/.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ComponentGenerator.h"
#include "SweepInvariants.h"
#include "TqGraphic.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScratch = fs::path(ORVEX_BUILD_DIR) / "scratch" / "sweep";

std::uint64_t fromEnvironment(const char *name, std::uint64_t fallback) {
  const char *value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoull(value, nullptr, 0);
}

void writeComponent(const SweepComponent &component, const fs::path &dir) {
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  for (const SweepComponent::File &file : component.files) {
    std::ofstream out(dir / fs::u8path(file.name), std::ios::binary);
    out << file.content;
  }
  if (component.mapIsDirectory) fs::create_directories(dir / fs::u8path(component.mapFileName()));
}

// What failed over the sweep, one entry per kind of violation, with the first component it came on.
struct Tally {
  struct Entry {
    int components = 0;
    std::uint64_t firstSeed = 0;
    std::string firstDetail;
  };
  std::map<std::string, Entry> entries;
  int failedComponents = 0;

  void add(std::uint64_t seed, const std::vector<SweepInvariants::Violation> &violations) {
    std::map<std::string, bool> seen;
    for (const SweepInvariants::Violation &violation : violations) {
      const std::string key = violation.invariant + ": " + violation.kind;
      if (seen[key]) continue;
      seen[key] = true;
      Entry &entry = entries[key];
      if (entry.components++ == 0) {
        entry.firstSeed = seed;
        entry.firstDetail = violation.detail;
      }
    }
  }
  std::string format() const {
    std::string out;
    for (const auto &[key, entry] : entries) {
      out += "  " + key + ": " + std::to_string(entry.components) + " components, first " +
             std::to_string(entry.firstSeed) + ": " + entry.firstDetail.substr(0, 300) + "\n";
    }
    return out;
  }
};

// Judges one component in a directory of its own, removed afterwards.
std::vector<SweepInvariants::Violation> sweepOne(const SweepComponent &component) {
  const fs::path work = kScratch / "run" / std::to_string(component.seed);
  const fs::path dir = work / component.cell;
  writeComponent(component, dir);
  const std::vector<SweepInvariants::Violation> violations =
      SweepInvariants::judge(component, dir.generic_string(), (work / "work").generic_string());
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return violations;
}

// Leaves the component's files where a developer finds them by its seed.
std::string keep(const SweepComponent &component) {
  const fs::path target = kScratch / "failed" / std::to_string(component.seed);
  std::error_code ignored;
  fs::remove_all(target, ignored);
  writeComponent(component, target / component.cell);
  return (target / component.cell).generic_string();
}

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    // The generator draws whole host units at the import's default grid.
    ASSERT_EQ(TqGraphic::getGridSize(), 25);
  }
};

TEST_F(Sweep, EveryGeneratedComponentHoldsTheInvariants) {
  const std::uint64_t one = fromEnvironment("ORVEX_SWEEP_COMPONENT", 0);
  const std::uint64_t seed = fromEnvironment("ORVEX_SWEEP_SEED", 24);
  const std::uint64_t count = one != 0 ? 1 : fromEnvironment("ORVEX_SWEEP_COUNT", 2000);
  const std::uint64_t show = fromEnvironment("ORVEX_SWEEP_SHOW", 10);
  Tally tally;
  std::uint64_t printed = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t componentSeed = one != 0 ? one : ComponentGenerator::componentSeed(seed, i);
    const SweepComponent component = ComponentGenerator::generate(componentSeed);
    const std::vector<SweepInvariants::Violation> violations = sweepOne(component);
    if (one != 0)
      std::cout << "component " << componentSeed << " is in " << keep(component) << "\n";
    if (violations.empty()) continue;
    ++tally.failedComponents;
    tally.add(componentSeed, violations);
    // The files of the components shown are kept; any other is made again from its seed.
    if (printed++ < show || one != 0) {
      const std::string kept = keep(component);
      std::string shown;
      for (const SweepInvariants::Violation &violation : violations)
        shown +=
            "  " + violation.invariant + ": " + violation.kind + ": " + violation.detail + "\n";
      ADD_FAILURE() << "component " << componentSeed << " (ORVEX_SWEEP_COMPONENT=" << componentSeed
                    << "), files in " << kept << ":\n"
                    << shown;
    }
  }
  EXPECT_EQ(tally.failedComponents, 0)
      << "sweep seed " << seed << ", " << count << " components; what failed:\n"
      << tally.format();
}

// A failure is reproduced by its seed alone: the same seed gives the same files.
TEST(SweepGenerator, ASeedGivesTheSameComponent) {
  for (std::uint64_t i = 0; i < 50; ++i) {
    const std::uint64_t seed = ComponentGenerator::componentSeed(24, i);
    const SweepComponent a = ComponentGenerator::generate(seed);
    const SweepComponent b = ComponentGenerator::generate(seed);
    ASSERT_EQ(a.files.size(), b.files.size()) << seed;
    for (std::size_t f = 0; f < a.files.size(); ++f) {
      EXPECT_EQ(a.files[f].name, b.files[f].name) << seed;
      EXPECT_EQ(a.files[f].content, b.files[f].content) << seed;
    }
  }
}

// The sweep's components reach every form the formats allow, so that a rule no component meets
// cannot pass unseen.
TEST(SweepGenerator, TheSweepDrawsEveryForm) {
  const std::vector<std::pair<const char *, const char *>> forms = {
      {"leading _ on a pin", "\"value\": \"_"},
      {"leading ~ on a pin", "\"value\": \"~"},
      {"trailing _N on a pin", "_N\"\n"},
      {"a bus", ":"},
      {"square brackets", "["},
      {"a star", "*"},
      {"a slash", "/"},
      {"the star word", "_STAR_"},
      {"a star before N", "*N"},
      {"unicode", "\xC3\xA9"},
      {"a fixed-size symbol", "HAS_FIXED_SIZE"},
      {"a pin type override", "KTR_MENTOR_SYM_PORT_TYPE"},
      {"an arc", "\"kind\": \"arc\""},
      {"a line", "\"kind\": \"line\""},
      {"a polyline", "\"kind\": \"polyline\""},
      {"a polygon", "\"kind\": \"polygon\""},
      {"a rectangle", "\"kind\": \"rectangle\""},
      {"a text", "\"kind\": \"text\""},
      {"a dot", "\"kind\": \"dot\""},
      {"a circle", "\"kind\": \"circle\""},
      {"an other element", "\"kind\": \"other\""},
      {"an other item", "\"other\": {"},
      {"a mirrored text", "\"mirrored\": 1"},
      {"a hidden property", "\"hidden\": 1"},
      {"a dot style", "\"style\": 2"},
      {"a step", "\"units_per_grid\": 0.3"},
      {"a power line", "POWER"},
      {"an NC line", "NC NC"},
      {"a low signal", "POWER \"_"},
      {"a star signal", "POWER \"*"},
      {"a bit of a signal", "[1]\""},
      {"the next function", "SYMBOL 0 0"},
      {"a bare SYMBOL", "\nSYMBOL\n"},
      {"a PINSET line", "PINSET"},
      {"a keyword in lower case", "\npin"},
      {"a tab", "\t"},
      {"a map line bit low by ~", "PIN \"~"},
      {"a map line low by _N", "_N\" \""},
      {"a pin group", "\" 3\n"},
      {"a pin far from the origin", "70000"},
  };
  std::string all;
  for (std::uint64_t i = 0; i < 2000; ++i) {
    const SweepComponent component =
        ComponentGenerator::generate(ComponentGenerator::componentSeed(24, i));
    for (const SweepComponent::File &file : component.files) all += file.content + "\n";
  }
  for (const auto &[what, text] : forms) EXPECT_NE(all.find(text), std::string::npos) << what;
}

}  // namespace
