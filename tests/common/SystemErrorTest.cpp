// The names Windows takes for devices, found in any element of a path, and the reasons said for
// the paths Windows refuses.
#include <gtest/gtest.h>

#include <string>

#include "SystemError.h"
#include "WindowsPath.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

TEST(SystemError, FindsTheReservedElementOfAPath) {
  struct Case {
    const char *path;
    const char *reserved;
  };
  const Case cases[] = {
      {"aux.sym.json", "aux.sym.json"}, {"dir/NUL", "NUL"},         {"C:\\x\\con.txt\\y", "con.txt"},
      {"a/Com1", "Com1"},               {"a/lpt9.x.map", "lpt9.x.map"}, {"prn ", "prn "},
      {"a/COM0", ""},                   {"a/COM10", ""},            {"auxiliary.sym.json", ""},
      {"a/xnul", ""},                   {"C:", ""},                 {"", ""},
      {"dir/ con", ""},                 {"com", ""},                {"a/b/c.sym.json", ""}};
  for (const Case &c : cases) {
    EXPECT_EQ(SystemError::reservedElement(c.path), c.reserved) << c.path;
  }
}

#if defined(_WIN32)
TEST(SystemError, SaysWhyWindowsRefusedAPath) {
  EXPECT_EQ(SystemError::reasonFor(ERROR_PATH_NOT_FOUND, "out/NUL/a.svg"),
            "reserved name on Windows (NUL)");
  EXPECT_EQ(SystemError::reasonFor(ERROR_PATH_NOT_FOUND, std::string(300, 'x')),
            "path longer than Windows allows (300 bytes, at most 259)");
  EXPECT_EQ(SystemError::reasonOf(ERROR_SHARING_VIOLATION), "in use by another process");
  EXPECT_EQ(SystemError::reasonOf(ERROR_LOCK_VIOLATION), "in use by another process");
  // A path the system could take keeps the system's own reason.
  EXPECT_EQ(SystemError::reasonFor(ERROR_PATH_NOT_FOUND, "out/a.svg"),
            SystemError::reasonOf(ERROR_PATH_NOT_FOUND));
  // The "\\?\" form reaches a file of any name: its name is then not why.
  EXPECT_EQ(SystemError::reasonFor(ERROR_PATH_NOT_FOUND, "\\\\?\\C:\\out\\aux.svg"),
            SystemError::reasonOf(ERROR_PATH_NOT_FOUND));
}

TEST(WindowsPath, GivesTheFullFormForDeviceNamesAlone) {
  EXPECT_EQ(WindowsPath::reachable("C:/x/./y/../aux.sym.json"), "\\\\?\\C:\\x\\aux.sym.json");
  EXPECT_EQ(WindowsPath::reachable("C:/x/plain.sym.json"), "C:/x/plain.sym.json");
  EXPECT_EQ(WindowsPath::reachable("\\\\server\\share\\aux"), "\\\\server\\share\\aux");
  const std::string relative = WindowsPath::reachable("sub/nul.sym.json");
  EXPECT_EQ(relative.compare(0, 4, "\\\\?\\"), 0) << relative;
  EXPECT_EQ(relative.substr(relative.size() - 17), "\\sub\\nul.sym.json") << relative;
}
#else
TEST(WindowsPath, LeavesEveryPathAsItIsElsewhere) {
  EXPECT_EQ(WindowsPath::reachable("x/aux.sym.json"), "x/aux.sym.json");
}
#endif

}  // namespace
