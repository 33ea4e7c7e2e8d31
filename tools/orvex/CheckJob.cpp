/*
 * Resolves the given directories into a list of components, asks ComponentChecker for the findings
 * of each and reports them as text or JSON. The run has two passes: the first settles directories,
 * options and cell names and throws ToolError on a fault, the second checks and writes. Text goes
 * out component by component, JSON as one document at the end. The totals of errors and warnings
 * feed the summary, and the errors decide the exit code.
 */
#include "CheckJob.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "ComponentChecker.h"
#include "ImportJob.h"
#include "LibraryDirectory.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

CheckJob::CheckJob()
    : ToolJob("check", "tell what the import of components would drop, refuse or leave out") {}

void CheckJob::addOptions(CLI::App &command) {
  command.add_option("components", components, "component directories, or libraries of them")
      ->required()
      ->type_name("COMPONENT_DIR|LIBRARY_DIR...");
  command
      .add_option("--cell", cell, "cell name, one component only (default: the directory's name)")
      ->type_name("NAME");
  command
      .add_option("--map", mapFile,
                  "map file, one component only (default: COMPONENT_DIR/<cell>.map)")
      ->type_name("FILE");
  // The emptied description keeps the validator's own list of choices out of the help, where the
  // type name already shows them.
  command.add_option("--format", format, "text, one finding a line (the default), or json")
      ->check(CLI::IsMember({"text", "json"}).description(""))
      ->type_name("text|json");
}

namespace {

// Errors outrank warnings: 2 errors and 5 warnings give "errors", 0 and 5 give "warnings", 0 and 0
// give "ok".
const char *statusOf(int errors, int warnings) {
  if (errors > 0) return "errors";
  return warnings > 0 ? "warnings" : "ok";
}

nlohmann::json toJson(const CheckFinding &finding) {
  // A line number of 0 or less becomes null, so that a reader of the JSON does not take it for a
  // position in the file.
  return {{"file", finding.file},
          {"line", finding.line > 0 ? nlohmann::json(finding.line) : nlohmann::json(nullptr)},
          {"severity", CheckFinding::getSeverityName(finding.severity)},
          {"code", finding.code},
          {"message", finding.message}};
}

}  // namespace

int CheckJob::run(ToolContext &context) const {
  std::vector<std::string> given;
  for (const std::string &dir : this->components) {
    ToolPaths::checkReadableDirectory(dir);
    given.push_back(ToolPaths::getComponentPath(dir));
  }
  const std::vector<std::string> dirs = LibraryDirectory::expandAll(given);
  // Counted after the expansion: a single library argument that expands to three components is
  // refused together with --cell, as "3 components given".
  if (dirs.size() > 1 && (!cell.empty() || !mapFile.empty())) {
    throw ToolError("--cell and --map name the cell of one component; " +
                    std::to_string(dirs.size()) + " components given");
  }
  if (!mapFile.empty()) ToolPaths::checkReadableFile(mapFile);
  for (const std::string &component : dirs) {
    // A component of a library is read here first, so that one the user may not read ends the
    // run before anything is shown.
    ToolPaths::checkReadableDirectory(component);
    // The same choice of name as in the loop below, which can therefore rely on a name that is not
    // empty.
    if ((cell.empty() ? ImportJob::getDefaultCell(component) : cell).empty()) {
      throw ToolError("no cell name can be made of " + component + ": give --cell");
    }
  }

  int errors = 0;
  int warnings = 0;
  nlohmann::json records = nlohmann::json::array();
  for (const std::string &component : dirs) {
    const std::string cellName = cell.empty() ? ImportJob::getDefaultCell(component) : cell;
    const std::vector<CheckFinding> findings =
        ComponentChecker::check(component, cellName, mapFile);
    const int componentErrors = ComponentChecker::count(findings, CheckFinding::Severity::Error);
    const int componentWarnings =
        ComponentChecker::count(findings, CheckFinding::Severity::Warning);
    errors += componentErrors;
    warnings += componentWarnings;
    if (format == "json") {
      // Made an array at once: a default json value is null, and a component without findings has
      // to show [] here.
      nlohmann::json shown = nlohmann::json::array();
      for (const CheckFinding &finding : findings) shown.push_back(toJson(finding));
      records.push_back({{"component", component},
                         {"cell", cellName},
                         {"status", statusOf(componentErrors, componentWarnings)},
                         {"findings", shown}});
    } else {
      std::string text;
      for (const CheckFinding &finding : findings) text += finding.format() + "\n";
      // Each component as it is done: a large library shows its findings as it goes.
      if (!text.empty()) StandardOutput::write(text);
    }
  }
  if (format == "json") {
    const nlohmann::json document = {{"job", "check"}, {"records", records}};
    // Bytes that are no UTF-8 (a path's, on POSIX) come out as U+FFFD rather than ending the run.
    StandardOutput::write(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                          "\n");
  }

  context.printSummary(
      "check", ToolContext::count(static_cast<long>(dirs.size()), "component", "components") +
                   ", " + ToolContext::count(errors, "error", "errors") + ", " +
                   ToolContext::count(warnings, "warning", "warnings"));
  // Warnings alone leave the exit code at 0.
  return errors > 0 ? 1 : 0;
}
