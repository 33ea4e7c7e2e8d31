#include "ToolPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "SafeFileWriter.h"
#include "ScratchDirectory.h"
#include "SystemError.h"
#include "ToolError.h"
#include "WriteError.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

// Comparing with std::errc conditions lets platform-specific codes match the same four texts.
// Other system messages lose trailing full stops and line ends, because they are placed at the end
// of the tool's own sentence.
std::string ToolPaths::describe(const std::error_code &error) {
  if (error == std::errc::no_such_file_or_directory) return "no such file or directory";
  if (error == std::errc::permission_denied) return "permission denied";
  if (error == std::errc::not_a_directory) return "not a directory";
  if (error == std::errc::is_a_directory) return "is a directory";
  std::string text = error.message();
  while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  // Lowers the first letter when a lower-case letter follows: "Access is denied" becomes "access
  // is denied", but "I/O error" keeps its capital because '/' sorts below 'Z'.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string ToolPaths::getExecutablePath() {
#if defined(_WIN32)
  char buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return std::string();
  return std::string(buffer, length);
#else
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.u8string();
#endif
}

std::string ToolPaths::getExecutableDir() {
  const std::string self = getExecutablePath();
  return self.empty() ? std::string() : fs::u8path(self).parent_path().generic_u8string();
}

std::string ToolPaths::findBundledHome() {
  const std::string bin = getExecutableDir();
  if (bin.empty()) return std::string();
  for (const char *relative : {"../mgc_home", "../lib/orvex/mgc_home"}) {
    const fs::path home = fs::u8path(bin) / relative;
    if (isDirectory((home / "lib").u8string())) return home.lexically_normal().generic_u8string();
  }
  return std::string();
}

std::string ToolPaths::findBundledExamples() {
  const std::string bin = getExecutableDir();
  if (!bin.empty()) {
    const fs::path installed = fs::u8path(bin) / "../share/orvex/examples";
    if (isDirectory(installed.u8string())) return installed.lexically_normal().generic_u8string();
  }
  return isDirectory(ORVEX_SOURCE_EXAMPLES) ? std::string(ORVEX_SOURCE_EXAMPLES) : std::string();
}

std::string ToolPaths::findDocs() {
  const std::string bin = getExecutableDir();
  if (!bin.empty()) {
    const fs::path installed = fs::u8path(bin) / "../share/doc/orvex";
    if (isFile((installed / "cli.md").u8string())) {
      return installed.lexically_normal().generic_u8string();
    }
  }
  return isFile(std::string(ORVEX_SOURCE_DOCS) + "/cli.md") ? std::string(ORVEX_SOURCE_DOCS)
                                                             : std::string();
}

bool ToolPaths::isDirectory(const std::string &path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(fs::u8path(path), error);
}

std::string ToolPaths::getComponentPath(const std::string &path) {
  fs::path given = fs::u8path(path);
  while (!given.empty() && given.filename().empty() && given.has_relative_path()) {
    given = given.parent_path();  // "dir/" and "dir/./"
  }
  const std::string last = given.filename().u8string();
  if (last != "." && last != "..") return path;
  // The file system, not the text, says what "dir/.." is when dir is a link.
  std::error_code error;
  const fs::path real = fs::weakly_canonical(fs::absolute(given, error), error);
  return error ? path : real.generic_u8string();
}

namespace {

// What to say of a path the file system says nothing is at: on Windows, a reserved device name
// or a path too long is why.
std::string notFound(const std::string &path, const char *what) {
#if defined(_WIN32)
  const std::string why = SystemError::reasonFor(ERROR_PATH_NOT_FOUND, path);
  if (why != SystemError::reasonOf(ERROR_PATH_NOT_FOUND)) return why;
#endif
  return what;
}

}  // namespace

void ToolPaths::checkReadableDirectory(const std::string &path) {
  std::error_code error;
  const fs::file_status status = fs::status(fs::u8path(path), error);
  if (!fs::exists(status)) {
    throw ToolError("cannot read " + path + ": " + notFound(path, "no such directory"));
  }
  if (!fs::is_directory(status)) throw ToolError("cannot read " + path + ": not a directory");
  fs::directory_iterator listing(fs::u8path(path), error);
  if (error) throw ToolError("cannot read " + path + ": " + describe(error));
}

void ToolPaths::checkReadableFile(const std::string &path) {
  std::error_code error;
  const fs::file_status status = fs::status(fs::u8path(path), error);
  if (!fs::exists(status)) {
    throw ToolError("cannot read " + path + ": " + notFound(path, "no such file"));
  }
  if (fs::is_directory(status)) throw ToolError("cannot read " + path + ": is a directory");
  // A FIFO or a device would hold the open, or give no file to read to its end.
  if (!fs::is_regular_file(status)) throw ToolError("cannot read " + path + ": not a regular file");
  errno = 0;
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    const int code = errno != 0 ? errno : EACCES;
    const std::string why = SystemError::reasonOfStdio(code, path);
    const bool telling = why != std::strerror(code);
    throw ToolError("cannot read " + path + ": " +
                    (telling ? why : describe(std::error_code(code, std::generic_category()))));
  }
  std::fclose(file);
}

void ToolPaths::checkWritableFile(const std::string &path) {
  if (isDirectory(path)) throw ToolError("cannot write " + path + ": is a directory");
  const fs::path parent = fs::u8path(path).parent_path();
  if (parent.empty()) return;
  std::error_code error;
  const fs::file_status status = fs::status(parent, error);
  if (!fs::exists(status)) {
    throw ToolError("cannot write " + path + ": " + notFound(path, "no such directory"));
  }
  if (!fs::is_directory(status)) {
    throw ToolError("cannot write " + path + ": " + parent.generic_u8string() +
                    " is not a directory");
  }
}

void ToolPaths::makeOutputDirectory(const std::string &path) {
  if (isFile(path)) throw ToolError("cannot write " + path + ": not a directory");
  std::error_code error;
  fs::create_directories(fs::u8path(path), error);
  if (error && !isDirectory(path)) {
    throw ToolError("cannot write " + path + ": " + notFound(path, describe(error).c_str()));
  }
  if (!isDirectory(path)) throw ToolError("cannot write " + path + ": not a directory");
}

bool ToolPaths::isFile(const std::string &path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(fs::u8path(path), error);
}

// Both separators count on every platform. The size test keeps one character, and a lone "/" gives
// an empty name.
std::string ToolPaths::getBaseName(const std::string &path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
    trimmed.pop_back();
  const std::size_t slash = trimmed.find_last_of("/\\");
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string ToolPaths::getStem(const std::string &path) {
  const std::string name = getBaseName(path);
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a name, not an extension: ".cfg" stays whole, and "a.tar.gz" gives
  // "a.tar".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ToolPaths::join(const std::string &dir, const std::string &name) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) return dir + name;
  return dir + "/" + name;
}

bool ToolPaths::endsWith(const std::string &text, const std::string &ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

void ToolPaths::writeFileAtomically(const std::string &path, const std::string &text) {
  // An output name: a link planted there is replaced, never followed.
  std::string error;
  if (!SafeFileWriter::writeFile(path, text, error, SafeFileWriter::TargetLink::Replace)) {
    throw WriteError(error);
  }
}

void ToolPaths::writeScratchFile(const std::string &path, const std::string &text) {
  std::string error;
  if (!SafeFileWriter::writeFile(path, text, error, SafeFileWriter::TargetLink::Replace,
                                 SafeFileWriter::Lifetime::Scratch)) {
    throw WriteError(error);
  }
}

// Binary mode keeps line ends as they are. A file that cannot be opened reads as empty text, so a
// caller that must tell the two apart checks first with checkReadableFile.
std::string ToolPaths::readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ToolPaths::makeTemporaryDir(const std::string &prefix) {
#if defined(_WIN32)
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = fs::current_path();
  std::string parent = base.generic_u8string();
#else
  // The directory the user named, even when it cannot be used: that is then said, never
  // replaced by another.
  std::string parent = getEnvironment("TMPDIR");
  if (parent.empty()) parent = "/tmp";
#endif
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  // Named after this process: one a killed run left is removed by the next run that makes one.
  std::string dir;
  std::string failure;
  if (!ScratchDirectory::make(parent, prefix, dir, failure)) throw ToolError(failure);
  return dir;
}

void ToolPaths::setEnvironment(const char *name, const std::string &value) {
#if defined(_WIN32)
  SetEnvironmentVariableA(name, value.c_str());
  // The C runtime keeps its own copy of the environment, which getEnvironment reads, so both are
  // set.
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

// An unset variable and one set to empty text give the same result.
std::string ToolPaths::getEnvironment(const char *name) {
  const char *value = std::getenv(name);
  return value ? std::string(value) : std::string();
}
