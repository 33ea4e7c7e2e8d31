/*
 * Runs the cfpi catalog interface against small JSON fixtures, from opening a catalog through
 * iterators over entries, properties and values down to the text. Tests pair calls with
 * get_cf_errno, read straight after the call because a later call replaces the code: zero after
 * success, non-zero after a refusal. Further tests pass bad paths, arguments and handles, then
 * stop and restart the library to see that old handles die with it.
 */
#include "CfpiFixture.h"

#include <string>
#include <vector>

namespace {

using Values = std::vector<std::string>;

class CfpiCatalog : public CfpiFixture {};

TEST_F(CfpiCatalog, ReadsEntriesKeysAndPropertiesInFileOrder) {
  CfCatalog *catalog = open("small.json");
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);

  const std::vector<Entry> entries = readAll(catalog);
  // Fatal, since the indexing below would run past the end of a shorter list.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "74X00");
  ASSERT_EQ(entries[0].properties.size(), 2u);
  EXPECT_EQ(entries[0].properties[0].first, "mgc_component_path");
  EXPECT_EQ(entries[0].properties[0].second, Values{"$ORVEX_EXAMPLES/74x00"});
  EXPECT_EQ(entries[0].properties[1].first, "COMP");
  EXPECT_EQ(entries[0].properties[1].second, Values{"74X00"});

  EXPECT_EQ(entries[1].key, "OPAMP");
  ASSERT_EQ(entries[1].properties.size(), 2u);
  EXPECT_EQ(entries[1].properties[0].first, "mgc_comps");
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces; a one-value list needs none.
  EXPECT_EQ(entries[1].properties[0].second, (Values{"LM1", "LM2", "LM3"}));
  EXPECT_EQ(entries[1].properties[1].first, "empty");
  EXPECT_TRUE(entries[1].properties[1].second.empty());

  // An entry may have no properties.
  EXPECT_TRUE(entries[2].hasKey);
  EXPECT_EQ(entries[2].key, "BARE");
  EXPECT_TRUE(entries[2].properties.empty());
}

TEST_F(CfpiCatalog, ResetRewindsAndQuitReleases) {
  CfCatalog *catalog = open("small.json");
  ASSERT_NE(catalog, nullptr);
  CfItr *entries = cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0);
  CfEntry *first = cfpi->CfItrNextEntry(entries);
  CfEntry *second = cfpi->CfItrNextEntry(entries);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, first);
  EXPECT_EQ(cfpi->CfItrReset(entries), 1);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  // The same pointer as before the reset: rewinding gives out the entry's existing handle again,
  // so one kept by a caller still matches.
  EXPECT_EQ(cfpi->CfItrNextEntry(entries), first);

  CfItr *properties = cfpi->CfEntryGetProperties(second, CfpiSimControls::kMatchAll, 0);
  // second is OPAMP, whose first property holds LM1, LM2 and LM3. Two steps leave LM3 next, so
  // getting LM1 after the reset shows a real rewind.
  CfItr *values = cfpi->CfPropertyGetValues(cfpi->CfItrNextProperty(properties),
                                            CfpiSimControls::kMatchAll, 0);
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM1");
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM2");
  EXPECT_EQ(cfpi->CfItrReset(values), 1);
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM1");

  EXPECT_EQ(cfpi->CfItrQuit(values), 1);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  // A released iterator is no longer known: every use of it fails.
  EXPECT_EQ(cfpi->CfItrQuit(values), 0);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfItrNextValue(values), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfItrReset(values), 0);
  EXPECT_NE(cfpi->get_cf_errno(), 0);

  // Iterators of one kind do not step through another kind.
  EXPECT_EQ(cfpi->CfItrNextValue(entries), nullptr);
  // entries has not been released, so this refusal comes from its kind and not from a dead handle.
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfItrNextEntry(properties), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
}

TEST_F(CfpiCatalog, CatalogWithoutEntriesEndsAtOnce) {
  CfCatalog *catalog = open("no_entries.json");
  ASSERT_NE(catalog, nullptr);
  EXPECT_TRUE(readAll(catalog).empty());
}

TEST_F(CfpiCatalog, EntryWithoutKeyGivesNullKeyAndAnError) {
  CfCatalog *catalog = open("keyless_entry.json");
  ASSERT_NE(catalog, nullptr);
  const std::vector<Entry> entries = readAll(catalog);
  // Three entries show that a missing key does not end the walk: the entry after it is still
  // reached.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].hasKey);
  EXPECT_FALSE(entries[1].hasKey);
  // The keyless entry is otherwise whole, and the error does not outlast the next call.
  ASSERT_EQ(entries[1].properties.size(), 1u);
  EXPECT_EQ(entries[1].properties[0].second, Values{"ORPHAN"});
  EXPECT_EQ(entries[2].key, "LAST");
}

// Paths that hold no readable catalog: no path type, no catalog, an error after each call.
TEST_F(CfpiCatalog, PathsWithoutReadableCatalog) {
  const std::string paths[] = {
      fixture("missing.json"),        fixture(""),
      fixture("truncated.json"),      fixture("wrong_format.json"),
      fixture("wrong_version.json"),  fixture("value_not_text.json"),
      fixture("property_without_name.json"),
      // A text that would end at a NUL as the C string handed out, and a key that names nothing.
      fixture("nul_in_key.json"),     fixture("nul_in_property_name.json"),
      fixture("nul_in_value.json"),   fixture("nul_in_path.json"),
      fixture("empty_key.json"),
  };
  for (const std::string &path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(cfpi->CfCatalogGetPathType(path.c_str()), 0u);
    EXPECT_NE(cfpi->get_cf_errno(), 0);
    // The type and flags are those accepted for small.json, so the path alone causes the refusal.
    EXPECT_EQ(cfpi->CfCatalogOpen(path.c_str(), 1, 0, 0, 1, 0, 0), nullptr);
    EXPECT_NE(cfpi->get_cf_errno(), 0);
  }
  EXPECT_EQ(cfpi->CfCatalogGetPathType(nullptr), 0u);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
}

TEST_F(CfpiCatalog, CatalogFileIsPathTypeOneAndOpensOnlyAsThat) {
  const std::string path = fixture("small.json");
  EXPECT_EQ(cfpi->CfCatalogGetPathType(path.c_str()), 1u);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  // These types are refused although the file is a good catalog: the type passed must be the 1
  // that CfCatalogGetPathType reports.
  for (unsigned long type : {0ul, 2ul, 7ul}) {
    EXPECT_EQ(cfpi->CfCatalogOpen(path.c_str(), type, 0, 0, 1, 0, 0), nullptr) << type;
    EXPECT_NE(cfpi->get_cf_errno(), 0);
  }
  // Only reading is possible: creating or opening for writing is refused.
  EXPECT_EQ(cfpi->CfCatalogOpen(path.c_str(), 1, 0, 1, 1, 0, 0), nullptr);
  // The call above differs from an accepted one only in its fourth argument, this one only in its
  // fifth; either is enough to be refused.
  EXPECT_EQ(cfpi->CfCatalogOpen(path.c_str(), 1, 0, 0, 0, 0, 0), nullptr);
  // The open option is the caller's own and does not matter here.
  EXPECT_NE(cfpi->CfCatalogOpen(path.c_str(), 1, 0, 0, 1, 0, 12345ul), nullptr);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
}

TEST_F(CfpiCatalog, OnlyTheMatchAllSelectionIsAccepted) {
  CfCatalog *catalog = open("small.json");
  ASSERT_NE(catalog, nullptr);
  // Spellings close to match-all fail too, such as one without spaces or with a trailing space, so
  // callers need to pass kMatchAll itself. The filter naming 74X00 fails although that entry
  // exists.
  for (const char *filter : {"*", "\"*\"=\"*\"", "\"*\" = \"*\" ", "\"74X00\" = \"*\"", ""}) {
    SCOPED_TRACE(filter);
    EXPECT_EQ(cfpi->CfCatalogGetEntries(catalog, filter, 0), nullptr);
    EXPECT_NE(cfpi->get_cf_errno(), 0);
  }
  EXPECT_EQ(cfpi->CfCatalogGetEntries(catalog, nullptr, 0), nullptr);
  // The filter is good here, so the non-zero last argument is what gets refused.
  EXPECT_EQ(cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 1), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
}

TEST_F(CfpiCatalog, UnknownHandlesAreRefused) {
  CfCatalog *catalog = open("small.json");
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(cfpi->CfCatalogGetEntries(nullptr, CfpiSimControls::kMatchAll, 0), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  CfItr *entries = cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0);
  // An iterator is no entry and an entry is no property.
  EXPECT_EQ(cfpi->CfEntryGetKeyIndexValue(reinterpret_cast<CfEntry *>(entries)), nullptr);
  // The casts pass live handles of the wrong kind: being known is not enough, the kind has to
  // match as well.
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  CfEntry *entry = cfpi->CfItrNextEntry(entries);
  EXPECT_EQ(cfpi->CfPropertyGetName(reinterpret_cast<CfProperty *>(entry)), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfPropertyGetValues(nullptr, CfpiSimControls::kMatchAll, 0), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
}

TEST_F(CfpiCatalog, ExitReleasesWhatWasLeftAndCallsNeedAStart) {
  CfCatalog *catalog = open("small.json");
  ASSERT_NE(catalog, nullptr);
  CfItr *entries = cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0);
  CfEntry *entry = cfpi->CfItrNextEntry(entries);
  ASSERT_NE(cfpi->CfEntryGetProperties(entry, CfpiSimControls::kMatchAll, 0), nullptr);

  // Exit succeeds with the catalog, both iterators and the entry still held, and the error code
  // can be read afterwards.
  EXPECT_NE(cfpi->CfPiExit(0), 0);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfCatalogGetPathType(fixture("small.json").c_str()), 0u);
  EXPECT_NE(cfpi->get_cf_errno(), 0);

  // Starting again is possible, but the handles from before are gone.
  ASSERT_EQ(cfpi->CfPiInit(0, 0), 1);
  // A second start while already running also reports success.
  EXPECT_EQ(cfpi->CfPiInit(0, 0), 1);
  // These pointers date from before the exit, so they have to be checked against the known handles
  // before anything is read through them.
  EXPECT_EQ(cfpi->CfItrQuit(entries), 0);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfEntryGetKeyIndexValue(entry), nullptr);
  EXPECT_EQ(cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0), nullptr);
  EXPECT_NE(cfpi->CfCatalogOpen(fixture("small.json").c_str(), 1, 0, 0, 1, 0, 0), nullptr);

  // The starts above passed zero as first argument; 1 is refused.
  EXPECT_EQ(cfpi->CfPiInit(1, 0), 0);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
}

}  // namespace
