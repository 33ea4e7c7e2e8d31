#include "InterruptCleanup.h"

#if !defined(_WIN32)
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>

#include "DirectoryFiles.h"
#endif

#if !defined(_WIN32)
namespace {

std::mutex workersLock;
std::set<long> workers;
std::mutex scratchLock;
std::string scratchDir;

const int kWatched[] = {SIGTERM, SIGHUP, SIGINT};

struct Watch {
  sigset_t signals;
  sigset_t before;
  std::atomic<bool> stopping{false};
  std::thread thread;
};
Watch *watch = nullptr;

// Ends the workers, removes the scratch directory and ends the run by signal; the workers lock
// stays held, so that no worker is reaped or started meanwhile.
[[noreturn]] void cleanUpAndEnd(int number) {
  workersLock.lock();
  for (long pid : workers) kill(static_cast<pid_t>(pid), SIGKILL);
  for (long pid : workers) {
    int status = 0;
    while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
    }
  }
  {
    std::lock_guard<std::mutex> held(scratchLock);
    std::string ignored;
    if (!scratchDir.empty()) DirectoryFiles::removeTree(scratchDir, ignored);
  }
  std::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  _exit(128 + number);
}

void watchSignals(Watch *w) {
  const struct timespec tick = {0, 20 * 1000 * 1000};
  while (!w->stopping.load()) {
    const int number = sigtimedwait(&w->signals, nullptr, &tick);
    if (number > 0) cleanUpAndEnd(number);
  }
}

}  // namespace
#endif

InterruptCleanup::InterruptCleanup() {
#if !defined(_WIN32)
  if (watch != nullptr) return;
  watch = new Watch;
  sigemptyset(&watch->signals);
  for (int number : kWatched) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaddset(&watch->signals, number);
  }
  pthread_sigmask(SIG_BLOCK, &watch->signals, &watch->before);
  watch->thread = std::thread(watchSignals, watch);
#endif
}

InterruptCleanup::~InterruptCleanup() {
#if !defined(_WIN32)
  if (watch == nullptr) return;
  watch->stopping = true;
  watch->thread.join();
  {
    std::lock_guard<std::mutex> held(scratchLock);
    scratchDir.clear();
  }
  // A signal that came after the watch ended is delivered now, as it would have been.
  pthread_sigmask(SIG_SETMASK, &watch->before, nullptr);
  delete watch;
  watch = nullptr;
#endif
}

void InterruptCleanup::setScratch(const std::string &dir) {
#if defined(_WIN32)
  (void)dir;
#else
  std::lock_guard<std::mutex> held(scratchLock);
  scratchDir = dir;
#endif
}

void InterruptCleanup::addWorker(long pid) {
#if defined(_WIN32)
  (void)pid;
#else
  std::lock_guard<std::mutex> held(workersLock);
  workers.insert(pid);
#endif
}

bool InterruptCleanup::wait(long pid, int &status) {
#if defined(_WIN32)
  (void)pid;
  (void)status;
  return false;
#else
  // Waited for without reaping, then reaped under the lock: the cleanup never signals a
  // process id that was reaped and may be another process's by now.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) break;
  }
  std::lock_guard<std::mutex> held(workersLock);
  workers.erase(pid);
  pid_t done;
  do {
    done = waitpid(static_cast<pid_t>(pid), &status, 0);
  } while (done < 0 && errno == EINTR);
  return done >= 0;
#endif
}
