/*
 * Holds what the jobs share: their name and description, the usual exit code help and the output
 * option. That option can turn "-" into the empty name while parsing, so a job's run tests for
 * emptiness alone.
 */
#include "ToolJob.h"

#include <CLI/CLI.hpp>

ToolJob::ToolJob(const char *jobName, const char *jobDescription)
    : name(jobName), description(jobDescription) {}

ToolJob::~ToolJob() = default;

const char *ToolJob::getCommonExitCodes() {
  return "Exit codes:\n"
         "  0  success\n"
         "  1  the job ran and failed\n"
         "  2  bad usage or unreadable input, nothing written\n";
}

CLI::Option *ToolJob::addOutOption(CLI::App &command, std::string &target,
                                   const char *description, bool dashIsStandardOutput) {
  CLI::Option *option = command.add_option("-o,--out", target, description);
  if (dashIsStandardOutput) {
    option->transform(CLI::Validator(
        [](std::string &value) {
          // CLI11 reads the returned string as an error message, so empty means accepted.
          if (value == "-") value.clear();
          return std::string();
        },
        std::string(), "standard output"));
  }
  return option;
}
