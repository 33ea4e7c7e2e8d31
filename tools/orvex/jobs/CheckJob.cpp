/*
 * Judges each planned component twice: by the names its cell gives to files, and by what
 * ComponentChecker reads in it. Both kinds of finding go into one list per component, which is
 * counted and then shown. Text is written component by component, while JSON records are gathered
 * and written as one document after the loop. The error total, summed over the components, decides
 * between exit codes 0 and 1.
 */
#include "CheckJob.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "CellFileNames.h"
#include "ComponentChecker.h"
#include "ImportPlan.h"
#include "JsonRecords.h"
#include "ProgressBar.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolPaths.h"

CheckJob::CheckJob()
    : ToolJob("check", "tell what the import of components would drop, refuse or leave out") {}

void CheckJob::addOptions(CLI::App &command) {
  command.add_option("components", components, "component directories, or libraries of them")
      ->required()
      ->type_name("COMPONENT_DIR|LIBRARY_DIR...");
  ImportPlan::addCellOptions(command, cell, mapFile);
  command.add_option("--format", format, "text, one finding a line (the default), or json")
      ->check(CLI::IsMember({"text", "json"}).description(""))
      ->type_name("text|json");
}

const char *CheckJob::getExitCodes() const {
  return "Exit codes:\n"
         "  0  no component has an error (warnings allowed)\n"
         "  1  a component has an error\n"
         "  2  bad usage, unreadable input, or a run that could not finish\n";
}

namespace {

// Errors outrank warnings: 1 error with 3 warnings gives "errors", 0 with 3 gives "warnings", 0
// with 0 gives "ok".
const char *statusOf(int errors, int warnings) {
  if (errors > 0) return "errors";
  return warnings > 0 ? "warnings" : "ok";
}

nlohmann::ordered_json toJson(const CheckFinding &finding) {
  // A line of 0 means the finding belongs to no line, as those of judgeName do, and becomes null
  // rather than a number a reader could take for a place in the file.
  return {{"file", finding.file},
          {"line", finding.line > 0 ? nlohmann::ordered_json(finding.line)
                                    : nlohmann::ordered_json(nullptr)},
          {"severity", CheckFinding::getSeverityName(finding.severity)},
          {"code", finding.code},
          {"message", finding.message}};
}

// What the export and render will refuse of the names the cell's files get: a name of its own
// (on Windows or everywhere), or one another component of this check meets.
std::vector<CheckFinding> judgeName(const CellFileNames &names, const ImportItem &item) {
  std::vector<CheckFinding> findings;
  // Findings made here are warnings with the component itself as their file, so they alone do not
  // change the exit code.
  const auto warn = [&](const char *code, const std::string &message) {
    findings.push_back({item.component, 0, CheckFinding::Severity::Warning, code, message});
  };
  // The fault is judged on the spelled name, the messages show the cell's name through show().
  const CellFileNames::Fault fault = CellFileNames::judge(CellFileNames::spell(item.cell));
  if (fault.reach == CellFileNames::Reach::Everywhere) {
    warn("cell-file-name", "cell \"" + CellFileNames::show(item.cell) + "\": " + fault.reason +
                               ": the export and render refuse it");
  } else if (fault.reach == CellFileNames::Reach::Windows) {
    warn("cell-file-name", "cell \"" + CellFileNames::show(item.cell) + "\": " + fault.reason +
                               ": the export and render refuse it on Windows");
  }
  // Asked whatever the fault was: one cell can get both a cell-file-name and a cell-names-meet
  // warning.
  const std::string meeting = names.describeMeeting(item.cell);
  if (!meeting.empty()) {
    warn("cell-names-meet", meeting + ": the export and render refuse them in one library");
  }
  return findings;
}

}  // namespace

int CheckJob::run(ToolContext &context) const {
  const std::vector<ImportItem> items = ImportPlan::fromDirectories(components, cell, mapFile);
  // A component of a library is read here first, so that one the user may not read ends the run
  // before anything is shown.
  for (const ImportItem &item : items) ToolPaths::checkReadableDirectory(item.component);

  // Filled with the names of the whole run before the first component is judged, so that the
  // earlier of two meeting cells is warned of like the later one.
  CellFileNames names;
  for (const ImportItem &item : items) names.add(item.cell);
  int errors = 0;
  int warnings = 0;
  JsonRecords records("check");
  ProgressBar progress(static_cast<int>(items.size()), !context.isQuiet());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ImportItem &item = items[i];
    const std::string &component = item.component;
    const std::string &cellName = item.cell;
    // i is the number of components done before this one, so the bar starts at 0.
    progress.update(static_cast<int>(i), cellName);
    std::vector<CheckFinding> findings = judgeName(names, item);
    const std::vector<CheckFinding> read =
        ComponentChecker::check(component, cellName, item.mapFile);
    // The name findings stay in front, and the counts below cover both kinds.
    findings.insert(findings.end(), read.begin(), read.end());
    const int componentErrors = ComponentChecker::count(findings, CheckFinding::Severity::Error);
    const int componentWarnings =
        ComponentChecker::count(findings, CheckFinding::Severity::Warning);
    errors += componentErrors;
    warnings += componentWarnings;
    // Records are held back until the loop is over, since JSON output has to be one document. A
    // component without findings still gets a record, with status "ok" and an empty array.
    if (format == "json") {
      nlohmann::ordered_json shown = nlohmann::ordered_json::array();
      for (const CheckFinding &finding : findings) shown.push_back(toJson(finding));
      records.add({{"component", component},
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
  // The bar is finished before the JSON document and the summary are written.
  progress.finish();
  // In the documented order of the keys, as the other jobs' documents.
  if (format == "json") StandardOutput::write(records.dump());

  context.printSummary(
      "check", ToolContext::count(static_cast<long>(items.size()), "component", "components") +
                   ", " + ToolContext::count(errors, "error", "errors") + ", " +
                   ToolContext::count(warnings, "warning", "warnings"));
  return errors > 0 ? 1 : 0;
}
