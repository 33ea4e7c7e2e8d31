// A component's own files named after Windows devices (aux.sym.json, nul.sym.json) are files like
// any other: every job that reads the component reads them, on Windows through the form of the
// path that reaches the file rather than the device.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ToolTest.h"
#include "WindowsPath.h"

namespace {

class DeviceNamedFilesTest : public ToolTest {
 protected:
  DeviceNamedFilesTest() : ToolTest("device-named-files") {}

  // The scratch folder is emptied by names that reach devices on Windows: the files named after
  // devices go first, by the form that reaches them.
  void SetUp() override {
    removeDeviceNamedFiles();
    ToolTest::SetUp();
  }
  void TearDown() override { removeDeviceNamedFiles(); }

  static std::string componentIn(const std::string &scratchDir) { return scratchDir + "/gate"; }

  void removeDeviceNamedFiles() const {
    const std::string dir = std::string(ORVEX_BUILD_DIR) + "/scratch/device-named-files/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const char *name : kDeviceNames) {
      std::remove(WindowsPath::reachable(componentIn(dir) + "/" + name + ".sym.json").c_str());
    }
  }

  static constexpr const char *kDeviceNames[] = {"aux", "nul", "Com1", "lpt9.x"};

  // Written through the form that reaches a file of any name.
  void writeFile(const std::string &file, const std::string &text) {
    std::ofstream out(WindowsPath::reachable(file), std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << file;
  }
};

// Why the test cannot run here, or nothing. Under Wine, a link dosdevices/com1 (to /dev/ttyS0)
// makes "aux.sym.json" reach the machine's serial port: scripts/wine-hide-ports.sh removes them.
std::string portsLeft() {
#if defined(_WIN32)
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
    return "not Wine: the machine's own ports cannot be hidden from the test";
  }
  const char *prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr || *prefix == '\0') return "WINEPREFIX is not set: no prefix to look in";
  std::string left;
  WIN32_FIND_DATAA found;
  const std::string devices = std::string("Z:") + prefix + "/dosdevices/";
  HANDLE search = FindFirstFileA((devices + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return "cannot read " + devices;
  do {
    std::string name = found.cFileName;
    for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool port = name.size() == 4 && (name.compare(0, 3, "com") == 0 || name.compare(0, 3, "lpt") == 0) &&
                      name[3] >= '1' && name[3] <= '9';
    if (port) left += " " + name;
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
  if (!left.empty()) {
    return "the Wine prefix maps ports (" + devices + ":" + left +
           "): scripts/wine-hide-ports.sh hides them";
  }
#endif
  return std::string();
}

TEST_F(DeviceNamedFilesTest, EveryJobReadsSymbolFilesNamedAfterDevices) {
  const std::string left = portsLeft();
  if (!left.empty()) GTEST_SKIP() << left;
  const std::string symbol = test_support::readFile(bundledExamples() + "/74x00/nand2.sym.json");
  const std::string component = componentIn(scratch);
  std::filesystem::create_directories(std::filesystem::u8path(component));
  for (const char *name : kDeviceNames) writeFile(component + "/" + name + ".sym.json", symbol);
  writeFile(component + "/plain.sym.json", symbol);
  const ToolRun info = orvex({"info", component});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.err.find("1 component, 5 symbols"), std::string::npos) << info.err;
  for (const char *file : {"aux.sym.json", "nul.sym.json", "Com1.sym.json", "lpt9.x.sym.json"}) {
    EXPECT_NE(info.out.find(file), std::string::npos) << file << "\n" << info.out;
  }
  const std::string library = path("lib.json");
  const ToolRun import = orvex({"import", component, "--library", library});
  ASSERT_EQ(import.code, 0) << import.err;
  EXPECT_NE(import.err.find("1 component, 5 symbols"), std::string::npos) << import.err;
  const ToolRun check = orvex({"check", component});
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  EXPECT_NE(check.err.find("0 errors"), std::string::npos) << check.err;
}

}  // namespace
