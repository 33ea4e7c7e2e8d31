/*
 * Checks the controls that tests use to steer the catalog library: counting calls, arming failures
 * and counting live objects. Calls through "cfpi->" go to the library, those through "cfpi." to
 * the controls. A failure is armed for the n-th call from then on, and a reset drops it and clears
 * the counts. An injected failure shows in one of three ways: a failure result, an empty iterator,
 * or an element returned with a nonzero error number. SetUp prepares handles of every level and
 * then resets, so each test counts from zero.
 */
#include "CfpiFixture.h"

#include <functional>
#include <string>

namespace {

// The handles are never released here; the library's exit in the inherited TearDown frees what a
// test leaves.
class CfpiControls : public CfpiFixture {
 protected:
  // An open small catalog with one iterator of each kind, the value iterator over "LM1", "LM2", "LM3".
  void SetUp() override {
    // Must come first, as it starts the library that the calls below need.
    CfpiFixture::SetUp();
    catalog = open("small.json");
    ASSERT_NE(catalog, nullptr);
    entries = cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0);
    // Steps over the first entry, 74X00, because its properties have one value each; the next,
    // OPAMP, has three in its first property.
    cfpi->CfItrNextEntry(entries);
    entry = cfpi->CfItrNextEntry(entries);
    properties = cfpi->CfEntryGetProperties(entry, CfpiSimControls::kMatchAll, 0);
    property = cfpi->CfItrNextProperty(properties);
    values = cfpi->CfPropertyGetValues(property, CfpiSimControls::kMatchAll, 0);
    ASSERT_NE(values, nullptr);
    // Forgets the calls made above. The handles stay valid, as a reset touches only counts and
    // armed failures.
    cfpi.reset();
  }

  CfCatalog *catalog = nullptr;
  CfItr *entries = nullptr;
  CfEntry *entry = nullptr;
  CfItr *properties = nullptr;
  CfProperty *property = nullptr;
  CfItr *values = nullptr;
};

TEST_F(CfpiControls, CountsEveryCallSinceTheLastReset) {
  cfpi->CfEntryGetKeyIndexValue(entry);
  // A call that fails is counted like any other, hence the 2 below.
  cfpi->CfEntryGetKeyIndexValue(nullptr);
  cfpi->get_cf_errno();
  cfpi->CfPiGetVersion();
  EXPECT_EQ(cfpi.calls("CfEntryGetKeyIndexValue"), 2);
  EXPECT_EQ(cfpi.calls("get_cf_errno"), 1);
  EXPECT_EQ(cfpi.calls("CfPiGetVersion"), 1);
  EXPECT_EQ(cfpi.calls("CfPropertyGetName"), 0);
  // Minus one means a name that is not counted, be it a control, an unknown name or null; zero
  // means a known entry point not called yet.
  EXPECT_EQ(cfpi.calls("cfpisim_calls"), -1);
  EXPECT_EQ(cfpi.calls("NoSuchEntry"), -1);
  EXPECT_EQ(cfpi.calls(nullptr), -1);
  cfpi.reset();
  EXPECT_EQ(cfpi.calls("CfEntryGetKeyIndexValue"), 0);
}

TEST_F(CfpiControls, FailsExactlyTheArmedCalls) {
  // Made before the arming to show that armed numbers count from the arming and not from the
  // reset.
  cfpi->CfEntryGetKeyIndexValue(entry);
  cfpi.fail("CfEntryGetKeyIndexValue", 2);
  // Adds to the failure armed above instead of replacing it: both call 2 and call 4 fail.
  cfpi.fail("CfEntryGetKeyIndexValue", 4);
  for (int call = 1; call <= 5; ++call) {
    SCOPED_TRACE(call);
    const bool armed = call == 2 || call == 4;
    const char *key = cfpi->CfEntryGetKeyIndexValue(entry);
    EXPECT_EQ(key == nullptr, armed);
    EXPECT_EQ(cfpi->get_cf_errno() != 0, armed);
  }
  // One call before the loop and five in it; arming has not restarted the count.
  EXPECT_EQ(cfpi.calls("CfEntryGetKeyIndexValue"), 6);

  cfpi.fail("CfPropertyGetName", 1);
  // Arming number 0 takes back what was armed for this name, so the next call succeeds.
  cfpi.fail("CfPropertyGetName", 0);
  EXPECT_STREQ(cfpi->CfPropertyGetName(property), "mgc_comps");
  cfpi.fail("CfPropertyGetName", 1);
  cfpi.reset();
  EXPECT_STREQ(cfpi->CfPropertyGetName(property), "mgc_comps");
  // An unknown name has nothing to fail; the call just has to return.
  cfpi.fail("NoSuchEntry", 1);
}

// The fixture holds one catalog and three iterators; the end of the library frees them and keeps
// the count of what it found, until the next reset.
TEST_F(CfpiControls, LiveObjectsCountHeldHandlesAndWhatTheExitFreed) {
  EXPECT_EQ(cfpi.liveObjects("catalogs"), 1);
  EXPECT_EQ(cfpi.liveObjects("iterators"), 3);
  // Without a kind, the sum: one catalog and three iterators.
  EXPECT_EQ(cfpi.liveObjects(), 4);
  EXPECT_EQ(cfpi.liveObjects("iterators_at_exit"), 0);
  EXPECT_EQ(cfpi->CfItrQuit(values), 1);
  EXPECT_EQ(cfpi.liveObjects("iterators"), 2);
  // One release was already made, yet 1 means the very next call.
  cfpi.fail("CfItrQuit", 1);
  cfpi->CfItrQuit(properties);
  EXPECT_EQ(cfpi.liveObjects("iterators"), 2) << "a failed release keeps the iterator";

  EXPECT_EQ(cfpi->CfPiExit(0), 1);
  EXPECT_EQ(cfpi.liveObjects(), 0);
  EXPECT_EQ(cfpi.liveObjects("catalogs_at_exit"), 1);
  // The two are the entry iterator and the property iterator whose release failed; the value
  // iterator was released before.
  EXPECT_EQ(cfpi.liveObjects("iterators_at_exit"), 2);
  cfpi.reset();
  EXPECT_EQ(cfpi.liveObjects("iterators_at_exit"), 0);
  EXPECT_EQ(cfpi.liveObjects("no such kind"), -1);
  // TearDown ends the library once more and expects that to succeed.
  EXPECT_EQ(cfpi->CfPiInit(0, 0), 1) << "started again for the fixture's end";
}

// Calls that fail by their result: the failure value, then a nonzero error number.
TEST_F(CfpiControls, InjectedFailureGivesTheFailureResult) {
  const std::string path = fixture("small.json");
  const struct {
    const char *entry;
    std::function<bool()> failedResult;
  } cases[] = {
      {"CfPiInit", [&] { return cfpi->CfPiInit(0, 0) == 0; }},
      {"CfCatalogGetPathType", [&] { return cfpi->CfCatalogGetPathType(path.c_str()) == 0; }},
      {"CfCatalogOpen",
       [&] { return cfpi->CfCatalogOpen(path.c_str(), 1, 0, 0, 1, 0, 0) == nullptr; }},
      {"CfEntryGetKeyIndexValue", [&] { return cfpi->CfEntryGetKeyIndexValue(entry) == nullptr; }},
      {"CfPropertyGetName", [&] { return cfpi->CfPropertyGetName(property) == nullptr; }},
      {"CfItrReset", [&] { return cfpi->CfItrReset(values) == 0; }},
      // Last, as their second, successful call ends what the rows before need.
      {"CfItrQuit", [&] { return cfpi->CfItrQuit(values) == 0; }},
      {"CfPiExit", [&] { return cfpi->CfPiExit(0) == 0; }},
  };
  for (const auto &row : cases) {
    SCOPED_TRACE(row.entry);
    cfpi.fail(row.entry, 1);
    EXPECT_TRUE(row.failedResult());
    EXPECT_NE(cfpi->get_cf_errno(), 0);
    EXPECT_FALSE(row.failedResult()) << "only the armed call fails";
    EXPECT_EQ(cfpi->get_cf_errno(), 0);
    // Exactly the row's own two calls, as no row uses another's entry point.
    EXPECT_EQ(cfpi.calls(row.entry), 2);
  }
}

TEST_F(CfpiControls, FailedStepsDoNotTakeEffect) {
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM1");
  cfpi.fail("CfItrReset", 1);
  cfpi->CfItrReset(values);
  // Had the reset worked, this would be "LM1" again.
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM2");
  cfpi.fail("CfItrQuit", 1);
  cfpi->CfItrQuit(values);
  // The iterator is still held and has kept its place.
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM3");
  cfpi.fail("CfPiExit", 1);
  cfpi->CfPiExit(0);
  EXPECT_EQ(cfpi->CfItrReset(values), 1) << "still started, the iterator still held";
}

// A failed request for an iterator gives an empty one, so only the error number tells.
TEST_F(CfpiControls, InjectedFailureGivesAnEmptyIterator) {
  // request asks for an iterator, step tells whether it yields an element. The source objects do
  // have elements, so an empty result can only come from the injected failure.
  const struct {
    const char *entry;
    std::function<CfItr *()> request;
    std::function<bool(CfItr *)> step;
  } cases[] = {
      {"CfCatalogGetEntries",
       [&] { return cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0); },
       [&](CfItr *it) { return cfpi->CfItrNextEntry(it) != nullptr; }},
      {"CfEntryGetProperties",
       [&] { return cfpi->CfEntryGetProperties(entry, CfpiSimControls::kMatchAll, 0); },
       [&](CfItr *it) { return cfpi->CfItrNextProperty(it) != nullptr; }},
      {"CfPropertyGetValues",
       [&] { return cfpi->CfPropertyGetValues(property, CfpiSimControls::kMatchAll, 0); },
       [&](CfItr *it) { return cfpi->CfItrNextValue(it) != nullptr; }},
  };
  for (const auto &row : cases) {
    SCOPED_TRACE(row.entry);
    cfpi.fail(row.entry, 1);
    CfItr *failed = row.request();
    ASSERT_NE(failed, nullptr);
    EXPECT_NE(cfpi->get_cf_errno(), 0);
    EXPECT_FALSE(row.step(failed));
    // Stepping an empty iterator is a normal end, which clears the error of the request: a caller
    // that checks only after the step misses the failure.
    EXPECT_EQ(cfpi->get_cf_errno(), 0);
    // Even the iterator of a failed request is held and has to be released.
    EXPECT_EQ(cfpi->CfItrQuit(failed), 1);

    // The same request, no longer armed, gives the elements.
    CfItr *whole = row.request();
    EXPECT_EQ(cfpi->get_cf_errno(), 0);
    EXPECT_TRUE(row.step(whole));
    EXPECT_EQ(cfpi->CfItrQuit(whole), 1);
  }
}

// Null already ends an iteration, so a failed step passes over its element and flags it.
TEST_F(CfpiControls, InjectedFailureOfAStepFlagsTheElementPassedOver) {
  // With 2 armed, "LM1" comes clean, "LM2" comes with an error, and "LM3" is clean again: no value
  // is lost.
  cfpi.fail("CfItrNextValue", 2);
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM1");
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM2");
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_STREQ(cfpi->CfItrNextValue(values), "LM3");
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  // All three values are used up, so there is no element to return, and the error number alone
  // sets this null apart from a normal end.
  cfpi.fail("CfItrNextValue", 1);
  EXPECT_EQ(cfpi->CfItrNextValue(values), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0) << "a failed step at the end";

  cfpi.fail("CfItrNextProperty", 1);
  // SetUp took the first of OPAMP's two properties, so this is the last one and the next step
  // ends.
  EXPECT_NE(cfpi->CfItrNextProperty(properties), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfItrNextProperty(properties), nullptr);

  cfpi.fail("CfItrNextEntry", 1);
  // Likewise the third and last entry, after the two that SetUp took.
  EXPECT_NE(cfpi->CfItrNextEntry(entries), nullptr);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfItrNextEntry(entries), nullptr);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
}

// The armed read reports an error although the call before it succeeded; the next read gives the
// true number, 0. Both reads count.
TEST_F(CfpiControls, InjectedErrorNumberLeavesTheRealOneAlone) {
  EXPECT_NE(cfpi->CfEntryGetKeyIndexValue(entry), nullptr);
  cfpi.fail("get_cf_errno", 1);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi.calls("get_cf_errno"), 2);
}

// The entry points the system only binds are not implemented: each gives its failure value and an
// error, whatever it is passed.
template <typename Result, typename... Args>
Result callWithNothing(Result (*function)(Args...)) {
  // Gives each parameter the zero value of its type, null for a pointer, with the types deduced
  // from the function, so one helper fits any signature.
  return function(Args{}...);
}

TEST_F(CfpiControls, BoundOnlyEntryPointsFailWithAnError) {
  int bound = 0;
// The entry point list marks each name as CALLED or BOUND. Those marked CALLED expand to nothing,
// so the loopless test below runs only for the BOUND ones.
#define CFPI_TEST_BOUND_CALLED(name)
// The braces give each name its own result variable and trace. The expected failure value is the
// zero of the result type.
#define CFPI_TEST_BOUND_BOUND(name)                                                               \
  {                                                                                                \
    SCOPED_TRACE(#name);                                                                           \
    ++bound;                                                                                       \
    EXPECT_EQ(cfpi.calls(#name), 0);                                                               \
    const auto result = callWithNothing(cfpi->name);                                               \
    EXPECT_EQ(result, decltype(result){});                                                         \
    EXPECT_NE(cfpi->get_cf_errno(), 0);                                                            \
    EXPECT_EQ(cfpi.calls(#name), 1);                                                               \
  }
// Pastes the mark onto the macro name: BOUND picks CFPI_TEST_BOUND_BOUND.
#define CFPI_TEST_BOUND(use, result, name, params) CFPI_TEST_BOUND_##use(name)
  // Expands to one checked block for each BOUND name, so a new name in the list is tested without
  // a change here.
  ORVEX_CFPI_ENTRY_POINTS(CFPI_TEST_BOUND)
#undef CFPI_TEST_BOUND
#undef CFPI_TEST_BOUND_BOUND
#undef CFPI_TEST_BOUND_CALLED
  EXPECT_GT(bound, 0) << "no BOUND entry point was tried";
  // With real handles as well.
  EXPECT_EQ(cfpi->CfItrCount(values), 0);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
  EXPECT_EQ(cfpi->CfCatalogClose(catalog), 0);
  EXPECT_NE(cfpi->get_cf_errno(), 0);
}

}  // namespace
