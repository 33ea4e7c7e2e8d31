// A job of the orvex command: its name and one-line description for the usage, the options it
// adds to its own subcommand, and its run on the values they were given.
#pragma once

#include <string>

namespace CLI {
class App;
class Option;
}
class ToolContext;

class ToolJob {
 public:
  virtual ~ToolJob();

  const char *getName() const { return name; }
  const char *getDescription() const { return description; }

  // Binds the job's positionals and options to its own fields.
  virtual void addOptions(CLI::App &command) = 0;
  // The exit code: 0 done, 1 the job ran and failed. Throws ToolError when it cannot start.
  virtual int run(ToolContext &context) const = 0;
  // The exit code of a run that could not finish (an exception, standard output lost): 1, but 2
  // for a comparison, whose 1 means "differs".
  virtual int getTroubleCode() const { return 1; }
  // The job's exit codes as its help lists them, "Exit codes:" and a line per code.
  virtual const char *getExitCodes() const { return getCommonExitCodes(); }
  // Those of every job but a comparison's or a check's.
  static const char *getCommonExitCodes();

 protected:
  // "-o,--out" bound to target. dashIsStandardOutput: "-" is stored as the empty name, which the
  // job writes to standard output.
  static CLI::Option *addOutOption(CLI::App &command, std::string &target, const char *description,
                                   bool dashIsStandardOutput);

  // Both are string literals: the usage shows them as they are.
  ToolJob(const char *jobName, const char *jobDescription);

 private:
  const char *name;
  const char *description;
};
