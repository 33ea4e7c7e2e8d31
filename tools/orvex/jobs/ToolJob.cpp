#include "ToolJob.h"

#include <CLI/CLI.hpp>

ToolJob::ToolJob(const char *jobName, const char *jobDescription)
    : name(jobName), description(jobDescription) {}

ToolJob::~ToolJob() = default;

CLI::Option *ToolJob::addOutOption(CLI::App &command, std::string &target,
                                   const char *description, bool dashIsStandardOutput) {
  CLI::Option *option = command.add_option("-o,--out", target, description);
  if (dashIsStandardOutput) {
    option->transform(CLI::Validator(
        [](std::string &value) {
          if (value == "-") value.clear();
          return std::string();
        },
        std::string(), "standard output"));
  }
  return option;
}
