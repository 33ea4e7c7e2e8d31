// The Windows module loader and environment calls the system uses. On Windows they are the real
// ones; elsewhere the loader stand-in provides them with the same semantics.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
typedef void *HMODULE;
typedef void (*FARPROC)(void);
typedef unsigned long DWORD;
typedef int BOOL;

#define WIN32_API extern "C"

// Loads a module, counting references; null on failure.
WIN32_API HMODULE LoadLibraryA(const char *fileName);
// Address of an exported name; null when the module lacks it.
WIN32_API FARPROC GetProcAddress(HMODULE module, const char *name);
// Drops one reference; nonzero on success.
WIN32_API BOOL FreeLibrary(HMODULE module);
// Copies the variable's value: returns the length copied (without the NUL), 0 when unset, or the size
// needed (with the NUL) when the buffer is too small.
WIN32_API DWORD GetEnvironmentVariableA(const char *name, char *buffer, DWORD size);
#endif

// Converts a looked-up address to a typed function pointer without a cast-function-type warning.
template <typename Function>
inline Function orvexProcAddress(HMODULE module, const char *name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(GetProcAddress(module, name)));
}
