// The loader calls over dlopen: the dynamic loader already counts references to a module, so
// loading a module twice gives the same handle and it stays mapped until freed as often.
#include "WinLoader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

HMODULE LoadLibraryA(const char *fileName) {
  if (fileName == nullptr || *fileName == '\0') return nullptr;
  return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE module, const char *name) {
  if (module == nullptr || name == nullptr) return nullptr;
  void *address = dlsym(module, name);
  FARPROC function = nullptr;
  static_assert(sizeof(function) == sizeof(address), "function and data pointers differ");
  std::memcpy(&function, &address, sizeof(function));
  return function;
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr) return 0;
  return dlclose(module) == 0 ? 1 : 0;
}

DWORD GetEnvironmentVariableA(const char *name, char *buffer, DWORD size) {
  const char *value = name != nullptr ? std::getenv(name) : nullptr;
  if (value == nullptr) return 0;
  const DWORD length = static_cast<DWORD>(std::strlen(value));
  if (buffer == nullptr || length + 1 > size) return length + 1;
  std::memcpy(buffer, value, length + 1);
  return length;
}
