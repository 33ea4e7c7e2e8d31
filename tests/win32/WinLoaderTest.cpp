// The loader calls keep the Windows semantics the system relies on. Written against the Windows
// API alone, so the same tests run against the real loader under Windows or Wine.
#include "WinLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

typedef int (*CounterFn)();

const char *const kModule = ORVEX_TEST_MODULE;

TEST(WinLoader, MissingModuleGivesNull) {
  EXPECT_EQ(LoadLibraryA(ORVEX_BUILD_DIR "/no/such/dir/missing_module.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA("orvex_missing_module.dll"), nullptr);
}

TEST(WinLoader, MissingNameGivesNullAndPresentNameResolves) {
  HMODULE module = LoadLibraryA(kModule);
  ASSERT_NE(module, nullptr) << kModule;
  EXPECT_EQ(GetProcAddress(module, "orvexTestModuleMissing"), nullptr);
  EXPECT_NE(GetProcAddress(module, "orvexTestModuleBump"), nullptr);
  EXPECT_NE(FreeLibrary(module), 0);
}

// The system loads a vendor library per binding and frees it per release: a second load must
// share the module's state, and only the last free may unload it.
TEST(WinLoader, ModulesAreReferenceCounted) {
  HMODULE first = LoadLibraryA(kModule);
  ASSERT_NE(first, nullptr) << kModule;
  CounterFn bump = orvexProcAddress<CounterFn>(first, "orvexTestModuleBump");
  CounterFn calls = orvexProcAddress<CounterFn>(first, "orvexTestModuleCalls");
  ASSERT_NE(bump, nullptr);
  ASSERT_NE(calls, nullptr);
  const int before = calls();
  EXPECT_EQ(bump(), before + 1);

  HMODULE second = LoadLibraryA(kModule);
  ASSERT_EQ(second, first);
  EXPECT_EQ(orvexProcAddress<CounterFn>(second, "orvexTestModuleCalls")(), before + 1);

  EXPECT_NE(FreeLibrary(second), 0);
  EXPECT_EQ(bump(), before + 2) << "still mapped after freeing one of two references";
  EXPECT_NE(FreeLibrary(first), 0);

  // Unloaded by the last free: a fresh load starts from fresh state.
  HMODULE again = LoadLibraryA(kModule);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(orvexProcAddress<CounterFn>(again, "orvexTestModuleCalls")(), 0);
  EXPECT_NE(FreeLibrary(again), 0);
}

struct EnvironmentCase {
  const char *name;
  DWORD size;
  DWORD expected;
  const char *copied;  // null: the buffer must be left as it was
};

class EnvironmentLookup : public ::testing::TestWithParam<EnvironmentCase> {};

// The test runs with ORVEX_WIN32_TEST_VALUE=hello (5 characters).
TEST_P(EnvironmentLookup, ReturnsLengthCopiedOrSizeNeeded) {
  const EnvironmentCase &c = GetParam();
  char buffer[16];
  std::string(sizeof buffer - 1, '#').copy(buffer, sizeof buffer);
  buffer[sizeof buffer - 1] = '\0';
  EXPECT_EQ(GetEnvironmentVariableA(c.name, buffer, c.size), c.expected);
  if (c.copied != nullptr) {
    EXPECT_STREQ(buffer, c.copied);
  } else if (c.size == 0) {
    EXPECT_EQ(buffer[0], '#');
  }
}

INSTANTIATE_TEST_SUITE_P(
    WinLoader, EnvironmentLookup,
    ::testing::Values(EnvironmentCase{"ORVEX_WIN32_TEST_VALUE", 16, 5, "hello"},
                      EnvironmentCase{"ORVEX_WIN32_TEST_VALUE", 6, 5, "hello"},
                      EnvironmentCase{"ORVEX_WIN32_TEST_VALUE", 5, 6, nullptr},
                      EnvironmentCase{"ORVEX_WIN32_TEST_VALUE", 1, 6, nullptr},
                      EnvironmentCase{"ORVEX_WIN32_TEST_VALUE", 0, 6, nullptr},
                      EnvironmentCase{"ORVEX_WIN32_TEST_UNSET", 16, 0, nullptr}));

TEST(WinLoader, SizeNeededWithNullBuffer) {
  EXPECT_EQ(GetEnvironmentVariableA("ORVEX_WIN32_TEST_VALUE", nullptr, 0), 6u);
}

}  // namespace
