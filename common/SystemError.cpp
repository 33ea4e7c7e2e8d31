#include "SystemError.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

std::string SystemError::reasonOf(int code) {
#if defined(_WIN32)
  char buffer[512] = {0};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  // Windows texts end in a full stop and a line end; a message puts its own.
  while (!text.empty() &&
         (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
#else
  return std::strerror(code);
#endif
}
