#include "WindowsPath.h"

#include <vector>

#include "SystemError.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

bool separator(char c) { return c == '/' || c == '\\'; }

bool driveAbsolute(const std::string &path) {
  return path.size() >= 3 && path[1] == ':' && separator(path[2]);
}

std::string currentDirectory() {
  std::vector<char> buffer(MAX_PATH * 4);
  const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  return length == 0 || length >= buffer.size() ? std::string() : std::string(buffer.data(), length);
}

// The full path in backslashes, "." and ".." taken out: "\\?\" paths are not normalised.
std::string fullPath(const std::string &path) {
  std::string full = path;
  if (!driveAbsolute(path)) {
    const std::string here = currentDirectory();
    if (here.empty()) return std::string();
    full = separator(path.empty() ? 'x' : path[0]) ? here.substr(0, 2) + path : here + "\\" + path;
  }
  std::vector<std::string> elements;
  std::size_t start = 3;
  while (start <= full.size()) {
    std::size_t end = start;
    while (end < full.size() && !separator(full[end])) ++end;
    const std::string element = full.substr(start, end - start);
    if (element == "..") {
      if (!elements.empty()) elements.pop_back();
    } else if (!element.empty() && element != ".") {
      elements.push_back(element);
    }
    start = end + 1;
  }
  std::string result = full.substr(0, 2);
  for (const std::string &element : elements) result += "\\" + element;
  return elements.empty() ? result + "\\" : result;
}

}  // namespace
#endif

std::string WindowsPath::reachable(const std::string &path) {
#if defined(_WIN32)
  // Already in the system's own form, or a share (\\server\...): as given.
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return path;
  if (path.size() >= 2 && path[0] == '/' && path[1] == '/') return path;
  if (SystemError::reservedElement(path).empty()) return path;
  const std::string full = fullPath(path);
  return full.empty() ? path : "\\\\?\\" + full;
#else
  return path;
#endif
}
