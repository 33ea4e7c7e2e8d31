/*
 * Reads a variable through the wide call on Windows, converting name and value by the ANSI code
 * page, and through getenv elsewhere. A variable set to nothing counts as set.
 */
#include "EnvironmentVariable.h"

#include <cstdlib>
#include <vector>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

bool EnvironmentVariable::read(const char *name, std::string &value) {
  value.clear();
#if defined(_WIN32)
  const int nameLength = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (nameLength <= 0) return false;
  std::vector<wchar_t> wideName(static_cast<std::size_t>(nameLength));
  MultiByteToWideChar(CP_ACP, 0, name, -1, wideName.data(), nameLength);
  // A result of 0 may mean an empty value or an error, so an old error code must not be left to
  // decide.
  SetLastError(0);
  const DWORD needed = GetEnvironmentVariableW(wideName.data(), nullptr, 0);
  if (needed == 0) return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  std::vector<wchar_t> wide(needed);
  const DWORD length = GetEnvironmentVariableW(wideName.data(), wide.data(), needed);
  // needed counts the terminator and length does not: "abc" gives 4, then 3. A length of needed or
  // more means the value grew between the calls.
  if (length == 0 || length >= needed) return length == 0 && GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), nullptr,
                                       0, nullptr, nullptr);
  if (size <= 0) return false;
  value.resize(static_cast<std::size_t>(size));
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), &value[0], size, nullptr,
                      nullptr);
  return true;
#else
  const char *found = std::getenv(name);
  if (found == nullptr) return false;
  value = found;
  return true;
#endif
}
