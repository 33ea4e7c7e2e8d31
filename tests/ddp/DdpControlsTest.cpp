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
  return static_cast<int>(reinterpret_cast<std::intptr_t>(entry(Args{}...)));
}
template <typename... Args>
int callWithZeros(int (*entry)(Args...)) {
  return entry(Args{}...);
}

struct Entry {
  const char *name;
  bool bound;  // only bound by the system, not called
  std::function<int()> call;
  bool returnsText;
};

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
    EXPECT_NE(GetProcAddress(library().module(), kDdpEntryPointNames[i]), nullptr) << kDdpEntryPointNames[i];
  }
}

TEST(DdpControls, EveryEntryPointIsCountedAndTakesInjectedFailures) {
  const int injected = 0x795001ee;
  for (const Entry &entry : entries()) {
    library().reset();
    library().fail(entry.name, injected, 1);
    const int result = entry.call();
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
  EXPECT_EQ(library().calls("no_such_entry"), -1);

  library().fail("istr__delete", kDdpSimCannotWrite, 1);
  library().reset();
  EXPECT_EQ(library().calls("istr__new"), 0);
  EXPECT_EQ(ddp().istr__delete(&a), 0) << "reset dropped the pending failure";
  EXPECT_EQ(ddp().istr__delete(&c), 0);
}

TEST(DdpControls, BoundOnlyEntryPointsAreNotSupported) {
  int bound = 0;
  for (const Entry &entry : entries()) {
    if (!entry.bound) continue;
    ++bound;
    EXPECT_EQ(entry.call(), kDdpSimNotSupported) << entry.name;
    const std::string message = library().statusMessage();
    EXPECT_EQ(message.find(entry.name), 0u) << message;
    EXPECT_NE(message.find("not supported"), std::string::npos) << message;
  }
  EXPECT_EQ(bound, kDdpEntryPointCount - 59);
}

TEST(DdpControls, StatusMessageKeepsTheLastFailure) {
  istr__string gone = 0;
  EXPECT_EQ(ddp().istr__copy_from_static("x", gone), kDdpSimBadHandle);
  const std::string message = library().statusMessage();
  EXPECT_EQ(message.find("istr__copy_from_static: "), 0u) << message;
  EXPECT_NE(message.find("0x79500107"), std::string::npos) << message;
  istr__string text = library().string("kept");
  EXPECT_EQ(library().statusMessage(), message) << "successful calls leave it";
  EXPECT_STREQ(ddp().istr__c_string(gone), "");
  ddp().istr__delete(&text);
}

}  // namespace
