#include "OrvexTool.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CatalogJob.h"
#include "ExportJob.h"
#include "ImportJob.h"
#include "KxConfig.h"
#include "Orvex.h"
#include "RenderJob.h"
#include "ReportJob.h"
#include "RoundtripJob.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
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

  ImportJob importJob;
  CLI::App *importCommand =
      app.add_subcommand("import", "import components into a host library file");
  importCommand->add_option("components", importJob.components, "component directories")
      ->required()
      ->type_name("COMPONENT_DIR...");
  importCommand->add_option("--library", importJob.libraryPath,
                            "host library file, created when absent")
      ->required()
      ->type_name("FILE");
  importCommand->add_option("--name", importJob.libraryName,
                            "library name (default: the file's library, else the file's stem)")
      ->type_name("LIB");
  importCommand->add_option("--cell", importJob.cell,
                            "cell name, one component only (default: the directory's name)")
      ->type_name("NAME");
  importCommand->add_option("--map", importJob.mapFile,
                            "map file, one component only (default: COMPONENT_DIR/<cell>.map)")
      ->type_name("FILE");
  importCommand->add_flag("--no-wait", importJob.noWait,
                          "fail at once (exit 2) when another orvex holds the library file, "
                          "instead of waiting for it");

  ExportJob exportJob;
  CLI::App *exportCommand =
      app.add_subcommand("export", "export a cell of a host library file as a component");
  exportCommand->add_option("--library", exportJob.libraryPath, "host library file")
      ->required()
      ->type_name("FILE");
  exportCommand->add_option("--cell", exportJob.cell, "cell to export")->required()->type_name("NAME");
  exportCommand->add_option("--out", exportJob.outDir, "the component is written to DIR/<cell>/")
      ->required()
      ->type_name("DIR");
  exportCommand->add_option("--name", exportJob.libraryName, "library name (default: the file's)")
      ->type_name("LIB");
  exportCommand->add_option("--part", exportJob.part,
                            "electrical part written as the map file (default: the cell)")
      ->type_name("NAME");

  ReportJob reportJob;
  CLI::App *reportCommand = app.add_subcommand("report", "write the text report of a component");
  reportCommand->add_option("component", reportJob.component, "component directory")
      ->required()
      ->type_name("COMPONENT_DIR");
  reportCommand->add_option("--cell", reportJob.cell, "cell name (default: the directory's name)")
      ->type_name("NAME");
  reportCommand->add_option("--out", reportJob.outFile, "report file (default: standard output)")
      ->type_name("FILE");

  CatalogJob catalogJob;
  CLI::App *catalogCommand =
      app.add_subcommand("catalog", "read a component catalog and write it as CSV");
  catalogCommand->add_option("catalog", catalogJob.catalogFile, "catalog file")
      ->required()
      ->type_name("CATALOG_FILE");
  catalogCommand->add_option("--out", catalogJob.outFile, "CSV file (default: standard output)")
      ->type_name("FILE");

  RenderJob renderJob;
  CLI::App *renderCommand =
      app.add_subcommand("render", "draw the symbols of a cell of a host library file as SVG");
  renderCommand->add_option("--library", renderJob.libraryPath, "host library file")
      ->required()
      ->type_name("FILE");
  renderCommand->add_option("--cell", renderJob.cell, "cell to draw")->required()->type_name("NAME");
  renderCommand->add_option("--out", renderJob.outFile, "SVG file")->required()->type_name("FILE.svg");
  renderCommand->add_option("--symbol", renderJob.symbol,
                            "one symbol, by host or vendor name (default: all)")
      ->type_name("NAME");
  renderCommand->add_option("--name", renderJob.libraryName, "library name (default: the file's)")
      ->type_name("LIB");

  RoundtripJob roundtripJob;
  CLI::App *roundtripCommand = app.add_subcommand(
      "roundtrip", "import, export and import again; list what differs");
  roundtripCommand->add_option("component", roundtripJob.component, "component directory")
      ->required()
      ->type_name("COMPONENT_DIR");
  roundtripCommand->add_option("--cell", roundtripJob.cell,
                               "cell name (default: the directory's name)")
      ->type_name("NAME");
  roundtripCommand->add_option("--keep", roundtripJob.keepDir,
                               "leave the exported component under DIR (default: removed)")
      ->type_name("DIR");
  roundtripCommand->add_flag("--vendor", roundtripJob.vendor,
                             "compare the symbol and map files with the exported ones instead "
                             "of the host cells");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      errno = 0;
      const int shown = app.exit(error);
      const int writing = errno;
      std::string outputError;
      if (!StandardOutput::finish(outputError, writing)) {
        std::fprintf(stderr, "orvex: %s\n", outputError.c_str());
        return JobFailed;
      }
      return shown == 0 ? Success : BadUsage;
    }
    std::string reason = usageReason(error, app);
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && rest.front()[0] != '-') {
      reason = "unknown command \"" + rest.front() + "\" (see orvex --help)";
    }
    std::fprintf(stderr, "orvex: %s\n", reason.c_str());
    return BadUsage;
  }

  int code = Success;
  try {
    ToolContext context;
    context.setQuiet(global.quiet);
    settleHome(global);
    settleHost(global);
    if (importCommand->parsed()) {
      code = importJob.run(context);
    } else if (exportCommand->parsed()) {
      code = exportJob.run(context);
    } else if (reportCommand->parsed()) {
      code = reportJob.run(context);
    } else if (catalogCommand->parsed()) {
      code = catalogJob.run(context);
    } else if (renderCommand->parsed()) {
      code = renderJob.run(context);
    } else if (roundtripCommand->parsed()) {
      code = roundtripJob.run(context);
    }
  } catch (const ToolError &error) {
    // An empty reason: the host has shown why on the message sink already.
    if (error.what()[0] != '\0') std::fprintf(stderr, "orvex: %s\n", error.what());
    code = BadUsage;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "orvex: %s\n", error.what());
    code = JobFailed;
  }
  Orvex::unloadMentorDDP();
  // The jobs check their own writes; this catches whatever reached standard output otherwise.
  std::string outputError;
  if (!StandardOutput::finish(outputError)) {
    std::fprintf(stderr, "orvex: %s\n", outputError.c_str());
    if (code == Success) code = JobFailed;
  }
  return code;
}
