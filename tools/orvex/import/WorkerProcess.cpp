#include "WorkerProcess.h"

#include <cerrno>
#include <cstring>

#include "InterruptCleanup.h"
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
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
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

// The job every worker is put in: closed with this process, however it ends, it ends them.
HANDLE workerJob() {
  static HANDLE job = [] {
    HANDLE made = CreateJobObjectA(nullptr, nullptr);
    if (made == nullptr) return made;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits) ==
        0) {
      CloseHandle(made);
      return static_cast<HANDLE>(nullptr);
    }
    return made;
  }();
  return job;
}

HANDLE openInheritable(const std::string &path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string commandLineOf(const std::string &program, const std::vector<std::string> &args) {
  std::string commandLine = quote(program);
  for (const std::string &arg : args) commandLine += " " + quote(arg);
  return commandLine;
}

// Both files or neither: throws ToolError naming the reason.
void openOutputs(const std::string &outputFile, const std::string &errorFile, HANDLE &out,
                 HANDLE &err) {
  out = openInheritable(outputFile);
  err = openInheritable(errorFile);
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    const std::string reason = SystemError::reasonOf(static_cast<int>(GetLastError()));
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    throw ToolError("cannot write " + outputFile + ": " + reason);
  }
}

// The worker's process, running in the job; throws ToolError naming the reason.
HANDLE startWorker(const std::string &program, const std::vector<std::string> &args,
                   const std::string &outputFile, const std::string &errorFile) {
  std::string commandLine = commandLineOf(program, args);
  HANDLE out = INVALID_HANDLE_VALUE;
  HANDLE err = INVALID_HANDLE_VALUE;
  openOutputs(outputFile, errorFile, out, err);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  // Started suspended, so that it runs only once it is in the job (where a job can be had: a
  // worker outside one still ends when its work does).
  const BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &info);
  const std::string reason =
      started ? std::string() : SystemError::reasonOf(static_cast<int>(GetLastError()));
  CloseHandle(out);
  CloseHandle(err);
  if (!started) throw ToolError("cannot start a worker " + program + ": " + reason);
  if (HANDLE job = workerJob()) AssignProcessToJobObject(job, info.hProcess);
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  return info.hProcess;
}

}  // namespace
#else
namespace {

// Opened here, so that a file that cannot be made is named with its reason: both files or
// neither, throws ToolError.
void openOutputs(const std::string &outputFile, const std::string &errorFile, int &out, int &err) {
  out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int outError = errno;
  err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errError = errno;
  if (out < 0 || err < 0) {
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    throw ToolError("cannot write " + (out < 0 ? outputFile : errorFile) + ": " +
                    SystemError::reasonOf(out < 0 ? outError : errError));
  }
}

// The signals this process watches while it has workers are blocked here; a worker has them
// as the run had them before.
void unblockWatchedSignals(posix_spawnattr_t &attributes) {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  for (int watched : {SIGTERM, SIGHUP, SIGINT}) sigdelset(&mask, watched);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
}

// The worker's process id, watched by InterruptCleanup; throws ToolError naming the reason.
pid_t startWorker(const std::string &program, const std::vector<std::string> &args,
                  const std::string &outputFile, const std::string &errorFile) {
  int out = -1;
  int err = -1;
  openOutputs(outputFile, errorFile, out, err);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  unblockWatchedSignals(attributes);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int failed =
      posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out);
  ::close(err);
  if (failed != 0) {
    throw ToolError("cannot start a worker " + program + ": " + SystemError::reasonOf(failed));
  }
  InterruptCleanup::addWorker(static_cast<long>(child));
  return child;
}

}  // namespace
#endif

WorkerProcess::WorkerProcess(const std::vector<std::string> &args, const std::string &outputFile,
                             const std::string &errorFile) {
  const std::string program = ToolPaths::getExecutablePath();
  if (program.empty()) throw ToolError("cannot start a worker: the tool's own path is unknown");
#if defined(_WIN32)
  process = startWorker(program, args, outputFile, errorFile);
#else
  pid = static_cast<long>(startWorker(program, args, outputFile, errorFile));
#endif
}

WorkerProcess::~WorkerProcess() { wait(); }

int WorkerProcess::wait() {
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
  if (!InterruptCleanup::wait(pid, status)) return code;
  if (WIFEXITED(status)) code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) endSignal = WTERMSIG(status);
#endif
  return code;
}

bool WorkerProcess::hasEnded() const {
  if (waited) return true;
#if defined(_WIN32)
  return process == nullptr || WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
#else
  if (pid < 0) return true;
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG) < 0) {
    return errno != EINTR;
  }
  return info.si_pid != 0;
#endif
}

std::string WorkerProcess::describeEnd() const {
  if (!waited) return "it was not waited for";
  if (endSignal != 0) {
#if defined(_WIN32)
    return "it was ended by signal " + std::to_string(endSignal);  // never set: no signals
#else
    const char *name = strsignal(endSignal);
    return "it was ended by signal " + std::to_string(endSignal) +
           (name ? std::string(" (") + name + ")" : std::string());
#endif
  }
  if (code < 0) return "its exit code is unknown";
  return "it exited with code " + std::to_string(code);
}

bool WorkerProcess::endWithParent(unsigned long parent) {
#if defined(__linux__)
  // Told by the kernel when the parent goes, however it goes; a parent gone before this line
  // shows as another parent.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  return static_cast<unsigned long>(getppid()) == parent;
#else
  // Windows: the parent's job object ends the worker with it; no other system is served.
  (void)parent;
  return true;
#endif
}
