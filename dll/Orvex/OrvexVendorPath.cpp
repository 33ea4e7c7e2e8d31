#include "OrvexVendorPath.h"

#include <cstdio>
#include <string>

#include "EnvironmentVariable.h"

namespace {

// Room for the environment value, NUL included.
constexpr std::size_t kHomeSize = 1024;

}  // namespace

bool OrvexVendorPath::compose(const char *dllFileName) {
  std::string home;
  // Unset, empty, or a value that does not fit the buffer it has always had: refused.
  if (!EnvironmentVariable::read("MGC_HOME", home) || home.empty() || home.size() >= kHomeSize) {
    return false;
  }

  const int pathLength = std::snprintf(path_, sizeof(path_), "%s/lib/%s", home.c_str(),
                                       dllFileName != nullptr ? dllFileName : "");
  // A cut path would name another file: refuse it instead.
  return pathLength >= 0 && pathLength < kPathSize;
}
