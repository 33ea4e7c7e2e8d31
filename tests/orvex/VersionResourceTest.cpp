// The version resource of Orvex.dll, read back the way a host or the file's properties read it:
// the fixed numbers and the string table carry the project's version.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

class VersionResource : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(ORVEX_LIBRARY_PATH, &ignored);
    ASSERT_NE(size, 0u) << ORVEX_LIBRARY_PATH << " has no version resource (error "
                        << GetLastError() << ")";
    block.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(ORVEX_LIBRARY_PATH, 0, size, block.data()));
  }

  // The value at a path of the block, or null.
  void *query(const std::string &path, UINT &length) {
    void *value = nullptr;
    length = 0;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length)) return nullptr;
    return value;
  }

  std::vector<char> block;
};

TEST_F(VersionResource, FixedNumbersAreTheProjectVersion) {
  UINT length = 0;
  const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(query("\\", length));
  ASSERT_NE(fixed, nullptr);
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  struct Numbers {
    const char *what;
    DWORD high;
    DWORD low;
  };
  for (const Numbers &numbers : {Numbers{"file", fixed->dwFileVersionMS, fixed->dwFileVersionLS},
                                 Numbers{"product", fixed->dwProductVersionMS,
                                         fixed->dwProductVersionLS}}) {
    SCOPED_TRACE(numbers.what);
    EXPECT_EQ(HIWORD(numbers.high), ORVEX_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(numbers.high), ORVEX_VERSION_MINOR);
    EXPECT_EQ(HIWORD(numbers.low), ORVEX_VERSION_PATCH);
    EXPECT_EQ(LOWORD(numbers.low), 0);
  }
}

TEST_F(VersionResource, StringTableNamesTheFileAndItsVersion) {
  // The string table of the language and code page the resource declares.
  UINT length = 0;
  const auto *translation = static_cast<const WORD *>(query("\\VarFileInfo\\Translation", length));
  ASSERT_NE(translation, nullptr);
  ASSERT_GE(length, 2 * sizeof(WORD));
  char table[64];
  snprintf(table, sizeof table, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);

  const struct {
    const char *name;
    const char *value;
  } expected[] = {
      {"FileVersion", ORVEX_VERSION_TEXT},     {"ProductVersion", ORVEX_VERSION_TEXT},
      {"ProductName", "Orvex"},                {"InternalName", "Orvex"},
      {"OriginalFilename", "Orvex.dll"},
  };
  for (const auto &entry : expected) {
    SCOPED_TRACE(entry.name);
    const auto *value = static_cast<const char *>(query(std::string(table) + entry.name, length));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, entry.value);
  }
}

}  // namespace
