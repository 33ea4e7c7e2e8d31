/*
 * Sums the sizes of the workers' output files to draw the bar, then takes each worker's end in
 * turn.
 */
#include "WorkerProgress.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>

#include "ProgressBar.h"
#include "StandardOutput.h"
#include "WorkerProcess.h"

void WorkerProgress::tellOneDone() { StandardOutput::write("."); }

void WorkerProgress::waitAll(const std::vector<std::unique_ptr<WorkerProcess>> &workers,
                             const std::vector<std::string> &outputFiles, int total, bool shown) {
  ProgressBar progress(total, shown);
  if (shown && ProgressBar::isTerminal()) {
    // Looked at a few times a second: a worker's file grows as it goes.
    bool running = true;
    while (running) {
      running = false;
      long done = 0;
      for (std::size_t w = 0; w < workers.size(); ++w) {
        // Asked before the size is read: a worker that has ended writes no more, so the last pass,
        // which finds none running, sums final sizes.
        if (!workers[w]->hasEnded()) running = true;
        std::error_code unread;
        const std::uintmax_t size = std::filesystem::file_size(outputFiles[w], unread);
        if (!unread) done += static_cast<long>(size);
      }
      progress.update(static_cast<int>(std::min<long>(done, total)), "");
      if (running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // Needed after the loop too: hasEnded() does not reap, so the exit codes are taken here.
  for (const std::unique_ptr<WorkerProcess> &worker : workers) worker->wait();
}
