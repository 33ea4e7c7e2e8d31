// The export list and the test controls: every entry point is there, counted and open to injected
// failures; those the stand-in does not do say so.
#include "DdpTestSupport.h"

#include <cstdint>
#include <functional>
#include <type_traits>

using namespace ddptest;

namespace {

// Calls an entry point with every argument zero: safe while a failure is injected, since the
// injected status comes back before any argument is used.
template <typename Result, typename... Args>
int callWithZeros(Result (*entry)(Args...)) {
  // Args{} gives zero or null for each parameter. Going through intptr_t cuts a 64-bit pointer
  // down to an int, so the number is only a placeholder and callers must not take it for a status.
  return static_cast<int>(reinterpret_cast<std::intptr_t>(entry(Args{}...)));
}
// More specialised than the template above, so it is chosen for entry points that return int and
// hands their status on unchanged. The cast above would not compile for an int where intptr_t is a
// different type.
template <typename... Args>
int callWithZeros(int (*entry)(Args...)) {
  return entry(Args{}...);
}

// One row for each entry point in the list, with the call wrapped so that functions of different
// signatures can be run in one loop.
struct Entry {
  const char *name;
  bool bound;  // only bound by the system, not called
  std::function<int()> call;
  bool returnsText;
};

// Built by expanding ORVEX_DDP_ENTRY_POINTS, so an entry point added to that list is tested
// without a change here. The lambdas hold the table by reference, so it has to outlive the
// returned rows.
std::vector<Entry> entries() {
  std::vector<Entry> list;
  const DdpEntryPointTable &table = ddp();
#define DDPTEST_ENTRY(use, result, name, params)                                            \
  list.push_back(Entry{#name, std::string(#use) == "BOUND",                                \
                       [&table] { return callWithZeros(table.name); },                     \
                       std::is_same<result, const char *>::value});
  ORVEX_DDP_ENTRY_POINTS(DDPTEST_ENTRY)
#undef DDPTEST_ENTRY
  return list;
}

TEST(DdpControls, EveryListedNameIsExported) {
  ASSERT_TRUE(library().loaded()) << library().path();
  for (int i = 0; i < kDdpEntryPointCount; ++i) {
    // Looks the name up in the loaded module itself and not through the table, so a name missing
    // from the exports is caught here.
    EXPECT_NE(GetProcAddress(library().module(), kDdpEntryPointNames[i]), nullptr) << kDdpEntryPointNames[i];
  }
}

TEST(DdpControls, EveryEntryPointIsCountedAndTakesInjectedFailures) {
  const int injected = 0x795001ee;
  for (const Entry &entry : entries()) {
    // Sets the call count back to zero, so that exactly 1 is right for each row.
    library().reset();
    library().fail(entry.name, injected, 1);
    const int result = entry.call();
    // An entry point that returns text has no status to give back; the count and the message have
    // to show that the fault was hit.
    if (!entry.returnsText) {
      EXPECT_EQ(result, injected) << entry.name;
    }
    EXPECT_EQ(library().calls(entry.name), 1) << entry.name;
    const std::string message = library().statusMessage();
    EXPECT_NE(message.find(std::string(entry.name) + ": injected"), std::string::npos) << message;
  }
  library().reset();
}

TEST(DdpControls, FailureHitsTheNthCallOnlyAndResetClears) {
  library().reset();
  library().fail("istr__new", kDdpSimCannotWrite, 2);
  istr__string a = 0, b = 0, c = 0;
  EXPECT_EQ(ddp().istr__new(&a), 0);
  EXPECT_EQ(ddp().istr__new(&b), kDdpSimCannotWrite);
  EXPECT_EQ(b, 0u) << "the injected call does nothing";
  EXPECT_EQ(ddp().istr__new(&c), 0);
  EXPECT_EQ(library().calls("istr__new"), 3);
  // An unknown name gives -1, which keeps a misspelt one apart from an entry point that was not
  // called.
  EXPECT_EQ(library().calls("no_such_entry"), -1);

  library().fail("istr__delete", kDdpSimCannotWrite, 1);
  // Clears both the counts and the pending failure but not the strings: a and c can still be
  // deleted below.
  library().reset();
  EXPECT_EQ(library().calls("istr__new"), 0);
  EXPECT_EQ(ddp().istr__delete(&a), 0) << "reset dropped the pending failure";
  EXPECT_EQ(ddp().istr__delete(&c), 0);
}

// Each kind of object the library hands out is counted while held and no longer once released.
TEST(DdpControls, LiveObjectsCountWhatIsHeldUntilReleased) {
  // The counts cover the whole library, so the checks compare with what was already held and not
  // with zero.
  const int strings = library().liveObjects("strings");
  const int lists = library().liveObjects("lists");
  const int all = library().liveObjects();
  istr__string text = library().string("held");
  ddp__point_info points{};
  ddp__string_array names{};
  ASSERT_EQ(ddp().ddp__init_point_info(4, &points), 0);
  ASSERT_EQ(ddp().ddp__init_string_array(4, &names), 0);
  EXPECT_EQ(library().liveObjects("strings"), strings + 1);
  // Point lists and string arrays both count as "lists"; with the one string that makes three in
  // the total.
  EXPECT_EQ(library().liveObjects("lists"), lists + 2);
  EXPECT_EQ(library().liveObjects(), all + 3);

  library().fail("ddp__delete_point_info", kDdpSimBadHandle, 1);
  EXPECT_NE(ddp().ddp__delete_point_info(&points), 0);
  EXPECT_EQ(library().liveObjects("lists"), lists + 2) << "a refused release keeps the list";
  EXPECT_EQ(ddp().ddp__delete_point_info(&points), 0);
  EXPECT_EQ(ddp().ddp__delete_string_array(&names), 0);
  EXPECT_EQ(ddp().istr__delete(&text), 0);
  EXPECT_EQ(library().liveObjects(), all);
  EXPECT_EQ(library().liveObjects("no such kind"), -1);
}

TEST(DdpControls, LiveObjectsCountOpenSymbolsAndTheirScans) {
  const std::string component = fixture("parts");
  const int symbols = library().liveObjects("symbols");
  const int scans = library().liveObjects("scans");
  ddp__symbol_file_info info = fileInfo(component, "alpha");
  ddp__object symbol{};
  ASSERT_EQ(ddp().ddp__open_symbol(&info, 1, &symbol), 0) << library().statusMessage();
  ddp__scan scan{};
  const int scanned = ddp().ddp__setup_property_scan(&symbol, &scan);
  // A symbol without properties answers with an information status, and its scan is still set up
  // and counted.
  ASSERT_TRUE(scanned == 0 || scanned == DDP_STATUS_INFO) << library().statusMessage();
  EXPECT_EQ(library().liveObjects("symbols"), symbols + 1);
  EXPECT_EQ(library().liveObjects("scans"), scans + 1);
  EXPECT_EQ(ddp().ddp__quit_symbol(&symbol), 0);
  EXPECT_EQ(library().liveObjects("symbols"), symbols);
  EXPECT_EQ(library().liveObjects("scans"), scans) << "a scan goes with its symbol";

  library().reset();
  ASSERT_EQ(ddp().ddp__open_symbol(&info, 1, &symbol), 0) << library().statusMessage();
  EXPECT_EQ(library().liveObjects("symbols_at_terminate"), 0);
  ASSERT_EQ(ddp().ddp__terminate(), 0);
  // Zero and not the earlier count, since terminating drops whatever was open. What was held moves
  // to the "_at_terminate" counts, which last until the reset below.
  EXPECT_EQ(library().liveObjects("symbols"), 0);
  EXPECT_EQ(library().liveObjects("symbols_at_terminate"), symbols + 1) << "the end found it held";
  // The bare suffix takes in more than the symbols, so the total may be larger.
  EXPECT_GE(library().liveObjects("_at_terminate"), symbols + 1);
  library().reset();
  EXPECT_EQ(library().liveObjects("_at_terminate"), 0);
}

TEST(DdpControls, BoundOnlyEntryPointsAreNotSupported) {
  int bound = 0;
  for (const Entry &entry : entries()) {
    if (!entry.bound) continue;
    ++bound;
    // No failure is injected here: the status comes from the entry point itself, even with all
    // arguments zero.
    EXPECT_EQ(entry.call(), kDdpSimNotSupported) << entry.name;
    const std::string message = library().statusMessage();
    EXPECT_EQ(message.find(entry.name), 0u) << message;
    EXPECT_NE(message.find("not supported"), std::string::npos) << message;
  }
  // Without this the test would pass with an empty loop if no row were marked BOUND.
  EXPECT_GT(bound, 0) << "no BOUND entry point was tried";
}

TEST(DdpControls, StatusMessageKeepsTheLastFailure) {
  istr__string gone = 0;
  EXPECT_EQ(ddp().istr__copy_from_static("x", gone), kDdpSimBadHandle);
  const std::string message = library().statusMessage();
  EXPECT_EQ(message.find("istr__copy_from_static: "), 0u) << message;
  // The message gives the status in hexadecimal after the name of the entry point.
  EXPECT_NE(message.find("0x79500107"), std::string::npos) << message;
  istr__string text = library().string("kept");
  EXPECT_EQ(library().statusMessage(), message) << "successful calls leave it";
  // With no status to return, a bad handle gives an empty string and not null.
  EXPECT_STREQ(ddp().istr__c_string(gone), "");
  ddp().istr__delete(&text);
}

}  // namespace
