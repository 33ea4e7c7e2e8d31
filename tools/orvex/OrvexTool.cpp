#include "OrvexTool.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "KxConfig.h"
#include "Orvex.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolJob.h"
#include "ToolJobs.h"
#include "ToolPaths.h"
#include "TqGraphic.h"

namespace {

struct GlobalOptions {
  std::string mgcHome;
  std::string ddpVersion;
  int grid = 0;
  bool quiet = false;
};

// The system finds the vendor libraries through MGC_HOME: the option, else the environment, else
// the stand-ins that come with the tool.
void settleHome(const GlobalOptions &options) {
  std::string home = options.mgcHome;
  if (!home.empty()) {
    if (!ToolPaths::isDirectory(home)) throw ToolError("no such MGC_HOME directory: " + home);
  } else {
    home = ToolPaths::getEnvironment("MGC_HOME");
    if (home.empty()) home = ToolPaths::findBundledHome();
    if (home.empty()) {
      throw ToolError("no vendor home: set MGC_HOME or give --mgc-home (no bundled stand-in home "
                      "was found beside " + ToolPaths::getExecutableDir() + ")");
    }
  }
  ToolPaths::setEnvironment("MGC_HOME", home);
  // The bundled catalog names its components through $ORVEX_EXAMPLES.
  if (ToolPaths::getEnvironment("ORVEX_EXAMPLES").empty()) {
    const std::string examples = ToolPaths::findBundledExamples();
    if (!examples.empty()) ToolPaths::setEnvironment("ORVEX_EXAMPLES", examples);
  }
}

void settleHost(const GlobalOptions &options) {
  if (!options.ddpVersion.empty()) {
    if (options.ddpVersion.find_first_of("/\\") != std::string::npos) {
      throw ToolError("--ddp-version names a version, not a path: " + options.ddpVersion);
    }
    KxConfig::setValueAt("KOBA_CONFIG/MENTOR/VERSION", options.ddpVersion.c_str());
  }
  if (options.grid != 0 && !TqGraphic::setGridSize(options.grid)) {
    throw ToolError("the host refuses the grid size " + std::to_string(options.grid));
  }
}

// The first line of CLI11's message, with a pointer to the help.
std::string usageReason(const CLI::ParseError &error, const CLI::App &app) {
  std::string what = error.what();
  const std::size_t end = what.find('\n');
  if (end != std::string::npos) what.resize(end);
  std::string command = "orvex";
  for (const CLI::App *sub : app.get_subcommands()) command += " " + sub->get_name();
  return what + " (see " + command + " --help)";
}

void addGlobalOptions(CLI::App &app, GlobalOptions &global) {
  app.add_option("--mgc-home", global.mgcHome,
                 "vendor home holding lib/ (default: $MGC_HOME, else the bundled stand-ins)")
      ->type_name("DIR");
  app.add_option("--ddp-version", global.ddpVersion,
                 "version of the symbol library (KOBA_CONFIG/MENTOR/VERSION; default 8_9)")
      ->type_name("VERSION");
  app.add_option("--grid", global.grid, "host grid size in host units (default 25)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  app.add_flag("-q,--quiet", global.quiet, "no progress bar and no summary line");
}

// A parse that ends the run: the help or the version shown, or the usage refused.
int answerParse(const CLI::ParseError &error, const CLI::App &app) {
  if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
    errno = 0;
    const int shown = app.exit(error);
    const int writing = errno;
    std::string outputError;
    if (!StandardOutput::finish(outputError, writing)) {
      std::fprintf(stderr, "orvex: %s\n", outputError.c_str());
      return OrvexTool::JobFailed;
    }
    return shown == 0 ? OrvexTool::Success : OrvexTool::BadUsage;
  }
  std::string reason = usageReason(error, app);
  const std::vector<std::string> rest = app.remaining();
  if (app.get_subcommands().empty() && !rest.empty() && rest.front()[0] != '-') {
    reason = "unknown command \"" + rest.front() + "\" (see orvex --help)";
  }
  std::fprintf(stderr, "orvex: %s\n", reason.c_str());
  return OrvexTool::BadUsage;
}

// The settings of the global options, then the job; every failure ends as its exit code.
int runJob(const ToolJob *job, const GlobalOptions &global) {
  int code = OrvexTool::Success;
  try {
    ToolContext context;
    context.setQuiet(global.quiet);
    settleHome(global);
    settleHost(global);
    // The parse requires exactly one job.
    if (job != nullptr) code = job->run(context);
  } catch (const ToolError &error) {
    // An empty reason: the host has shown why on the message sink already.
    if (error.what()[0] != '\0') std::fprintf(stderr, "orvex: %s\n", error.what());
    code = OrvexTool::BadUsage;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "orvex: %s\n", error.what());
    code = OrvexTool::JobFailed;
  }
  return code;
}

// The jobs check their own writes; this catches whatever reached standard output otherwise.
int finishOutput(int code) {
  std::string outputError;
  if (!StandardOutput::finish(outputError)) {
    std::fprintf(stderr, "orvex: %s\n", outputError.c_str());
    if (code == OrvexTool::Success) return OrvexTool::JobFailed;
  }
  return code;
}

}  // namespace

int OrvexTool::run(int argc, char **argv) {
  CLI::App app("Orvex: translates vendor symbol libraries into host libraries and back, on the "
               "bundled stand-ins.",
               "orvex");
  app.set_version_flag("--version", std::string("orvex ") + ORVEX_VERSION_TEXT);
  app.require_subcommand(1);
  app.fallthrough();
  // Paths start with "/" under Wine and on POSIX: options are written with dashes only.
  app.allow_windows_style_options(false);
  GlobalOptions global;
  addGlobalOptions(app, global);
  // Each job's subcommand, in the table's order: the usage lists them so.
  const std::vector<std::unique_ptr<ToolJob>> jobs = ToolJobs::make();
  for (const std::unique_ptr<ToolJob> &job : jobs) {
    job->addOptions(*app.add_subcommand(job->getName(), job->getDescription()));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    return answerParse(error, app);
  }
  const ToolJob *chosen = nullptr;
  for (const std::unique_ptr<ToolJob> &job : jobs) {
    if (app.got_subcommand(job->getName())) chosen = job.get();
  }
  const int code = runJob(chosen, global);
  Orvex::unloadMentorDDP();
  return finishOutput(code);
}
