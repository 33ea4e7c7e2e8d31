/*
 * Runs the current executable again as a child process, through CreateProcessA on Windows and
 * posix_spawn elsewhere, and collects its exit code. The constructor sends the child's output to
 * the two files and keeps its process handle or pid. wait blocks on that, releases it and stores
 * the code for later calls. The destructor goes through wait as well, so destroying the object
 * blocks while the child still runs.
 */
#include "WorkerProcess.h"

#include <cerrno>

#include "SystemError.h"
#include "ToolError.h"
#include "ToolPaths.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char **environ;
#endif

#if defined(_WIN32)
namespace {

// One argument as the C runtime splits a command line again: quoted, with the backslashes
// before a quote doubled.
std::string quote(const std::string &arg) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // A run of backslashes is held back until the next character shows its meaning: before a
    // quote, n become 2n + 1, the last one escaping the quote, so one becomes three; before
    // another character they stay as they are.
    if (c == '"')
      quoted.append(backslashes * 2 + 1, '\\');
    else
      quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

// The TRUE marks the handle inheritable, without which the child could not use it; an existing
// file is emptied.
HANDLE openInheritable(const std::string &path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace
#endif

WorkerProcess::WorkerProcess(const std::vector<std::string> &args, const std::string &outputFile,
                             const std::string &errorFile) {
  const std::string program = ToolPaths::getExecutablePath();
  if (program.empty()) throw ToolError("cannot start a worker: the tool's own path is unknown");
#if defined(_WIN32)
  std::string commandLine = quote(program);
  for (const std::string &arg : args) commandLine += " " + quote(arg);
  HANDLE out = openInheritable(outputFile);
  HANDLE err = openInheritable(errorFile);
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    const std::string reason = SystemError::reasonOf(static_cast<int>(GetLastError()));
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    throw ToolError("cannot write " + outputFile + ": " + reason);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &info);
  // Read before the handles are closed, since CloseHandle may replace the last error.
  const std::string reason =
      started ? std::string() : SystemError::reasonOf(static_cast<int>(GetLastError()));
  CloseHandle(out);
  CloseHandle(err);
  if (!started) throw ToolError("cannot start a worker " + program + ": " + reason);
  CloseHandle(info.hThread);
  process = info.hProcess;
#else
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened in the child as descriptors 1 and 2, so the parent's own output is
  // untouched.
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn returns the error number instead of setting errno.
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw ToolError("cannot start a worker " + program + ": " + SystemError::reasonOf(failed));
  }
  pid = static_cast<long>(child);
#endif
}

WorkerProcess::~WorkerProcess() { wait(); }

int WorkerProcess::wait() {
  // A child can be reaped only once, so later calls, the destructor's included, get the stored
  // code.
  if (waited) return code;
  waited = true;
#if defined(_WIN32)
  if (process == nullptr) return code;
  WaitForSingleObject(process, INFINITE);
  DWORD exitCode = 0;
  if (GetExitCodeProcess(process, &exitCode)) code = static_cast<int>(exitCode);
  CloseHandle(process);
  process = nullptr;
#else
  if (pid < 0) return code;
  int status = 0;
  pid_t done;
  // A signal handled in this process can interrupt waitpid while the child still runs.
  do {
    done = waitpid(static_cast<pid_t>(pid), &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done >= 0 && WIFEXITED(status)) code = WEXITSTATUS(status);
#endif
  return code;
}
