#include "OrvexVendorPath.h"

#include <cstdio>

#include "WinLoader.h"

namespace {

// Room for the environment value, NUL included.
constexpr DWORD kHomeSize = 1024;

}  // namespace

bool OrvexVendorPath::compose(const char *dllFileName) {
  char home[kHomeSize];
  const DWORD homeLength = GetEnvironmentVariableA("MGC_HOME", home, kHomeSize);
  // 0 is unset or empty; a value that does not fit comes back as the size it needs.
  if (homeLength == 0 || homeLength >= kHomeSize) return false;

  const int pathLength = std::snprintf(path_, sizeof(path_), "%s/lib/%s", home,
                                       dllFileName != nullptr ? dllFileName : "");
  // A cut path would name another file: refuse it instead.
  return pathLength >= 0 && pathLength < kPathSize;
}
