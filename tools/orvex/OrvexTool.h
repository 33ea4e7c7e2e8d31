// The orvex command: its options, the settings they make for the system (vendor home, library
// version, grid) and the dispatch to the jobs. Exit codes: 0 success, 1 the job ran and failed,
// 2 bad usage or unreadable input.
#pragma once

class OrvexTool {
 public:
  enum ExitCode { Success = 0, JobFailed = 1, BadUsage = 2 };

  // Runs one command line; never throws.
  static int run(int argc, char **argv);
};
