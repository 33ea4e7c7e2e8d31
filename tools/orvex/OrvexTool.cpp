#include "OrvexTool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoundedText.h"
#include "HelpFormatter.h"
#include "KxConfig.h"
#include "NumberOption.h"
#include "Orvex.h"
#include "OrvexRevision.h"
#include "StandardError.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolJob.h"
#include "ToolJobs.h"
#include "ToolPaths.h"
#include "TqGraphic.h"
#include "VendorLoadProbe.h"

namespace {

struct GlobalOptions {
  std::string mgcHome;
  std::string ddpVersion;
  int grid = 0;
  bool quiet = false;
  bool verbose = false;
};

const char *const kExitCodes =
    "Exit codes (roundtrip and check have their own: orvex help JOB):\n"
    "  0  success\n"
    "  1  the job ran and failed\n"
    "  2  bad usage or unreadable input, nothing written\n";

const char *const kMainFooter =
    "\nEnvironment:\n"
    "  MGC_HOME        vendor home holding lib/, when --mgc-home is not given\n"
    "  ORVEX_EXAMPLES  the examples the bundled catalog names (default: those beside orvex)\n"
    "  ORVEX_FULL_RELEASE  when set, a saved import frees its model before it exits\n"
    "\nExample:\n"
    "  orvex import examples/74x00 --library parts.json\n"
    "  orvex render --library parts.json --cell 74x00 -o 74x00.svg\n"
    "\n`orvex help JOB` or `orvex JOB --help` lists a job's options; ";

const char *const kJobFooter =
    "\nGlobal options, before or after the job: --mgc-home DIR, --ddp-version VERSION, --grid N,\n"
    "-q/--quiet, --verbose (see orvex help). ";

// Where the help sends a reader for more: the installed or the source tree's docs.
std::string describeDocs() {
  const std::string docs = ToolPaths::findDocs();
  return docs.empty() ? std::string("docs/cli.md of the sources tells more.")
                      : docs + "/cli.md tells more.";
}

// The system finds the vendor libraries through MGC_HOME: the option, else the environment, else
// the stand-ins that come with the tool.
void settleHome(const GlobalOptions &options) {
  std::string home = options.mgcHome;
  const char *from = "--mgc-home";
  if (home.empty()) {
    home = ToolPaths::getEnvironment("MGC_HOME");
    from = "the environment variable MGC_HOME";
  }
  if (!home.empty()) {
    // A home the user named must hold the libraries; found missing here, not as the system's
    // message about a library it could not load.
    if (!ToolPaths::isDirectory(home)) {
      throw ToolError("no such MGC_HOME directory: " + home + " (from " + from + ")");
    }
    if (!ToolPaths::isDirectory(home + "/lib")) {
      throw ToolError("the MGC_HOME directory " + home + " (from " + from +
                      ") holds no lib/ directory");
    }
  } else {
    home = ToolPaths::findBundledHome();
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

// The number of single-character edits that turn one text into the other.
std::size_t editDistance(const std::string &a, const std::string &b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The nearest of known to given, when one is at most two edits away; else empty.
std::string findNearest(const std::string &given, const std::vector<std::string> &known) {
  std::string best;
  std::size_t bestDistance = 3;
  for (const std::string &candidate : known) {
    const std::size_t distance = editDistance(given, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// "unknown job "imprt"; did you mean import?", or a pointer to the list when no job is near.
std::string describeUnknownJob(const std::string &given, const CLI::App &app,
                               const char *listedBy) {
  std::vector<std::string> names;
  for (const CLI::App *command : app.get_subcommands({})) names.push_back(command->get_name());
  const std::string best = findNearest(given, names);
  return "unknown job \"" + given + "\"" +
         (best.empty() ? std::string(" (see ") + listedBy + ")" : "; did you mean " + best + "?");
}

// The long options a job takes, its own and the global ones, as written ("--library").
std::vector<std::string> knownOptions(const CLI::App &app) {
  std::vector<std::string> known;
  std::vector<const CLI::App *> commands = {&app};
  for (const CLI::App *sub : app.get_subcommands()) commands.push_back(sub);
  for (const CLI::App *command : commands) {
    for (const CLI::Option *option : command->get_options()) {
      for (const std::string &name : option->get_lnames()) known.push_back("--" + name);
    }
  }
  return known;
}

// The first argument that looked like an option and was taken by none; empty when none was left.
// "--" and what follows it are no options, though the parser leaves "--" among the rest.
std::string findUnknownOption(const CLI::App &app, const std::vector<std::string> &afterDashes) {
  for (const std::string &arg : app.remaining(true)) {
    if (arg == "--" ||
        std::find(afterDashes.begin(), afterDashes.end(), arg) != afterDashes.end()) {
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-' && (arg[1] == '-' || !std::isdigit(static_cast<unsigned char>(arg[1])))) {
      return arg.substr(0, arg.find('='));
    }
  }
  return std::string();
}

// "unknown option --libary; did you mean --library?": the nearest known long option, when one is
// at most two edits away.
std::string describeUnknownOption(const std::string &unknown, const CLI::App &app) {
  const std::string best =
      unknown.rfind("--", 0) == 0 ? findNearest(unknown, knownOptions(app)) : std::string();
  std::string command = "orvex";
  for (const CLI::App *sub : app.get_subcommands()) command += " " + sub->get_name();
  return "unknown option " + unknown +
         (best.empty() ? " (see " + command + " --help)" : "; did you mean " + best + "?");
}

// A reason as one line of a few kilobytes, whatever the names in it.
std::string shownReason(const std::exception &error) {
  return BoundedText::cut(std::string(error.what()), 4 * BoundedText::kLimit);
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
  app.add_option("--grid", global.grid,
                 "host grid size in host units, " + NumberOption::describeRange(1, INT_MAX) +
                     " (default 25)")
      ->type_name("N")
      ->check(NumberOption::wholeNumber("the grid size", 1, INT_MAX));
  app.add_flag("-q,--quiet", global.quiet, "no progress bar and no summary line");
  app.add_flag("--verbose", global.verbose,
               "every message in full, also those of a symbol after its first error");
}

// Every option and positional that takes a path refuses an empty one, which names no file: taken
// for "not given", it would write the report to standard output or look for the library file in
// the working directory's name. Added as a transform, so that it sees the value before any other
// (-o turns "-" into the empty name of standard output).
void refuseEmptyPaths(CLI::App &command) {
  for (CLI::Option *option : command.get_options()) {
    const std::string type = option->get_type_name();
    if (type.find("FILE") == std::string::npos && type.find("DIR") == std::string::npos) continue;
    option->transform(CLI::Validator(
        [](std::string &value) {
          return value.empty() ? std::string("an empty path names no file") : std::string();
        },
        std::string()));
  }
}

// A parse that ends the run: the help or the version shown, or the usage refused.
int answerParse(const CLI::ParseError &error, const CLI::App &app,
                const std::vector<std::string> &afterDashes) {
  if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
    errno = 0;
    const int shown = app.exit(error);
    const int writing = errno;
    std::string outputError;
    if (!StandardOutput::finish(outputError, writing)) {
      StandardError::line("orvex: " + outputError);
      return OrvexTool::JobFailed;
    }
    return shown == 0 ? OrvexTool::Success : OrvexTool::BadUsage;
  }
  std::string reason = usageReason(error, app);
  const std::vector<std::string> rest = app.remaining();
  const std::string unknown = findUnknownOption(app, afterDashes);
  if (app.get_subcommands().empty() && !rest.empty() && rest.front()[0] != '-') {
    reason = describeUnknownJob(rest.front(), app, "orvex --help");
  } else if (!unknown.empty() && error.get_name() != "ValidationError") {
    // A mistyped option leaves a required one unset; the mistake is the cause to name.
    reason = describeUnknownOption(unknown, app);
  }
  StandardError::line("orvex: " + reason);
  return OrvexTool::BadUsage;
}

// `orvex help [JOB]`: the usage on standard output.
int answerHelp(const CLI::App &app, const std::string &jobName) {
  std::string text;
  if (jobName.empty()) {
    // help() would show the chosen subcommand's, here the help job's own.
    text = app.get_formatter()->make_help(&app, "orvex", CLI::AppFormatMode::Normal);
  } else {
    const CLI::App *job = nullptr;
    for (const CLI::App *command : app.get_subcommands({})) {
      if (command->get_name() == jobName) job = command;
    }
    if (job == nullptr) {
      StandardError::line("orvex: " + describeUnknownJob(jobName, app, "orvex help"));
      return OrvexTool::BadUsage;
    }
    text = job->help("orvex");
  }
  try {
    StandardOutput::write(text);
  } catch (const std::runtime_error &error) {
    StandardError::line("orvex: " + shownReason(error));
    return OrvexTool::JobFailed;
  }
  return OrvexTool::Success;
}

// The settings of the global options, then the job; every failure ends as its exit code.
int runJob(const ToolJob *job, const GlobalOptions &global, int &troubleCode) {
  int code = OrvexTool::Success;
  try {
    ToolContext context;
    // Over the context's sink: the loader's reason comes before the system's message.
    VendorLoadProbe loadProbe;
    context.setQuiet(global.quiet);
    context.setVerbose(global.verbose);
    settleHome(global);
    settleHost(global);
    // The parse requires exactly one job.
    if (job != nullptr) {
      troubleCode = job->getTroubleCode();
      code = job->run(context);
    }
  } catch (const ToolError &error) {
    // An empty reason: the host has shown why on the message sink already.
    if (error.what()[0] != '\0') StandardError::line("orvex: " + shownReason(error));
    code = OrvexTool::BadUsage;
  } catch (const std::exception &error) {
    StandardError::line("orvex: " + shownReason(error));
    code = troubleCode;
  }
  return code;
}

// The version, the help's layout and its footer, before any job is added: the jobs take the
// layout from the app.
void setUpUsage(CLI::App &app, const std::string &docs) {
  app.set_version_flag("-V,--version", std::string("orvex ") + ORVEX_VERSION_TEXT +
                                           " (revision " + ORVEX_SOURCE_REVISION + ")",
                       "show the version and exit");
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_help_flag("-h,--help", "show this help and exit");
  app.footer(std::string("\n") + kExitCodes + kMainFooter + docs);
}

// The jobs check their own writes; this catches whatever reached standard output otherwise.
int finishOutput(int code, int troubleCode) {
  std::string outputError;
  if (!StandardOutput::finish(outputError)) {
    StandardError::line("orvex: " + outputError);
    if (code == OrvexTool::Success) return troubleCode;
  }
  return code;
}

}  // namespace

int OrvexTool::run(int argc, char **argv) {
  CLI::App app("Orvex: translates vendor symbol libraries into host libraries and back, on the "
               "bundled stand-ins.",
               "orvex");
  const std::string docs = describeDocs();
  setUpUsage(app, docs);
  app.require_subcommand(1);
  app.fallthrough();
  // Paths start with "/" under Wine and on POSIX: options are written with dashes only.
  app.allow_windows_style_options(false);
  GlobalOptions global;
  addGlobalOptions(app, global);
  // Each job's subcommand, in the table's order: the usage lists them so.
  const std::vector<std::unique_ptr<ToolJob>> jobs = ToolJobs::make();
  for (const std::unique_ptr<ToolJob> &job : jobs) {
    CLI::App *command = app.add_subcommand(job->getName(), job->getDescription());
    command->group("Jobs");
    command->footer(std::string("\n") + job->getExitCodes() + kJobFooter + docs);
    job->addOptions(*command);
  }
  refuseEmptyPaths(app);
  for (CLI::App *command : app.get_subcommands({})) refuseEmptyPaths(*command);
  std::string helpJob;
  CLI::App *help = app.add_subcommand("help", "show the usage, or a job's options");
  help->group("Jobs");
  help->add_option("job", helpJob, "the job whose options to show")->type_name("JOB");
  help->footer(std::string("\n") + ToolJob::getCommonExitCodes() + kJobFooter + docs);

  // A bare call is a usage mistake: the usage goes with the error, to standard error.
  if (argc <= 1) {
    StandardError::write(app.help());
    return BadUsage;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    // The arguments after "--", which are never options: "orvex import -- -dash" names a
    // component "-dash".
    std::vector<std::string> afterDashes;
    for (int i = 1; i < argc; ++i) {
      if (std::string(argv[i]) != "--") continue;
      afterDashes.assign(argv + i + 1, argv + argc);
      break;
    }
    return answerParse(error, app, afterDashes);
  }
  if (help->parsed()) return finishOutput(answerHelp(app, helpJob), JobFailed);
  const ToolJob *chosen = nullptr;
  for (const std::unique_ptr<ToolJob> &job : jobs) {
    if (app.got_subcommand(job->getName())) chosen = job.get();
  }
  int troubleCode = JobFailed;
  const int code = runJob(chosen, global, troubleCode);
  Orvex::unloadMentorDDP();
  return finishOutput(code, troubleCode);
}
