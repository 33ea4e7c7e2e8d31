/*
 * Makes a directory named after the running process and a counter, and clears away those whose
 * process has ended. make() first runs removeStale(), which lists the parent, reads the pid out of
 * each matching name and removes the tree once isRunning() says that process is gone; then it
 * tries fresh names until one can be created. The counter is shared by all calls in the process,
 * so concurrent callers draw different numbers. SafeFileWriter asks the same isRunning() about its
 * own stale temporaries.
 */
#include "ScratchDirectory.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DirectoryFiles.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

std::atomic<unsigned long> scratchCounter{0};

bool allDigits(const std::string &text) {
  // Ten digits hold the largest 32-bit value, 4294967295; a name with an empty or longer field is
  // taken as foreign and left alone.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The pid of "<prefix>.<pid>.<n>", or 0 when name is no scratch directory of prefix.
unsigned long pidOf(const std::string &name, const std::string &prefix) {
  // The dot right after the prefix is required, so that prefix "run" does not match "runner.12.0".
  if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
      name[prefix.size()] != '.') {
    return 0;
  }
  const std::string rest = name.substr(prefix.size() + 1);
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) return 0;
  if (!allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1))) return 0;
  // strtoul stops at the dot: for "run.4711.3" with prefix "run", rest is "4711.3" and the result
  // is 4711.
  return std::strtoul(rest.c_str(), nullptr, 10);
}

}  // namespace

unsigned long ScratchDirectory::currentProcess() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

bool ScratchDirectory::isRunning(unsigned long pid) {
#if defined(_WIN32)
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it runs
  DWORD code = 0;
  // A failed query counts as running, since a wrong "ended" would let removeStale() delete the
  // directory of a live process.
  const bool running = GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
#else
  // A process of another user answers EPERM: it runs, and its directory is not ours to remove.
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
#if defined(__linux__)
  // A process that ended but was not reaped yet (its parent gone, and an init that does not
  // reap) still answers; it runs no more.
  std::FILE *stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat != nullptr) {
    char text[512] = {0};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    const std::string line(text, length);
    // The command name stands in parentheses and may hold ")" itself, so the last one is searched;
    // the state letter comes one space after it, as in "4711 (a) b) Z".
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') {
      return false;
    }
  }
#endif
  return true;
#endif
}

int ScratchDirectory::removeStale(const std::string &parent, const std::string &prefix) {
  std::vector<std::string> names;
  std::string error;
  if (!DirectoryFiles::list(parent, names, error)) return 0;
  const unsigned long self = currentProcess();
  int removed = 0;
  for (const std::string &name : names) {
    const unsigned long pid = pidOf(name, prefix);
    // This process's own directories are skipped, as they may still be in use.
    if (pid == 0 || pid == self || isRunning(pid)) continue;
    const std::string path = parent + "/" + name;
    if (DirectoryFiles::kindOf(path) != DirectoryFiles::Kind::Directory) continue;
    if (DirectoryFiles::removeTree(path, error)) ++removed;
  }
  return removed;
}

bool ScratchDirectory::make(const std::string &parent, const std::string &prefix, std::string &path,
                            std::string &error) {
  removeStale(parent, prefix);
  const std::string stem = parent + "/" + prefix + "." + std::to_string(currentProcess()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = stem + std::to_string(scratchCounter++);
    int code = 0;
    std::string reason;
    if (DirectoryFiles::makeDirectory(path, code, reason)) return true;
#if defined(_WIN32)
    // Only a taken name is worth the next number; another failure ends the loop at once.
    const bool taken = code == ERROR_FILE_EXISTS;
#else
    const bool taken = code == EEXIST;
#endif
    if (!taken) {
      error = "cannot make the scratch directory " + reason.substr(reason.find(path));
      return false;
    }
  }
  error = "cannot make the scratch directory " + path + ": every name is taken";
  return false;
}
