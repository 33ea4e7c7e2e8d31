// A directory of one run's own, named after the process that made it (<prefix>.<pid>.<n>), so
// that a later run recognises one whose process is gone, killed before it could remove it, and
// removes it in turn, as the safe write removes the temporaries of killed writers.
#pragma once

#include <string>

class ScratchDirectory {
 public:
  // Makes a fresh directory <parent>/<prefix>.<pid>.<n>, first removing those of the prefix
  // whose process no longer runs. False with error "cannot make the scratch directory PATH:
  // reason" (the name it tried).
  static bool make(const std::string &parent, const std::string &prefix, std::string &path,
                   std::string &error);
  // Removes the directories <parent>/<prefix>.<pid>.<n> of processes that no longer run;
  // returns how many.
  static int removeStale(const std::string &parent, const std::string &prefix);
  // Whether a process runs with this id (one of another user counts as running).
  static bool isRunning(unsigned long pid);
  static unsigned long currentProcess();
};
