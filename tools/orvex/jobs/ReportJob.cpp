/*
 * Produces the text report of one component and delivers it to a named file or, when no name is
 * given, to standard output by way of a scratch file. run checks the input and output paths first,
 * then takes the report object through init, read and close on one shared KxStatus. That status
 * decides the exit code, the closing words of the summary and whether there is text to print.
 */
#include "ReportJob.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ComponentImport.h"
#include "KxStatus.h"
#include "KxString.h"
#include "StandardOutput.h"
#include "SymbolErrorFolding.h"
#include "SymbolMarkingReport.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

ReportJob::ReportJob() : ToolJob("report", "write the text report of a component") {}

void ReportJob::addOptions(CLI::App &command) {
  command.add_option("component", component, "component directory")
      ->required()
      ->type_name("COMPONENT_DIR");
  command.add_option("--cell", cell, "cell name (default: the directory's name)")
      ->type_name("NAME");
  addOutOption(command, outFile, "report file, - for standard output (the default)", true)
      ->type_name("FILE");
}

int ReportJob::run(ToolContext &context) const {
  ToolPaths::checkReadableDirectory(this->component);
  const std::string componentDir = ToolPaths::getComponentPath(this->component);
  const std::string cellName = cell.empty() ? ComponentImport::getDefaultCell(componentDir) : cell;
  std::string scratchDir;
  std::string reportPath;
  if (outFile.empty()) {
    // The report object takes a file path, so text for standard output is written to a scratch
    // file and read back below.
    scratchDir = ToolPaths::makeTemporaryDir("orvex-report");
    reportPath = scratchDir + "/report.txt";
  } else {
    ToolPaths::checkWritableFile(outFile);
    // The report writes its file through the safe file write: put in place only when complete.
    reportPath = outFile;
  }

  KxStatus status;
  SymbolErrorFolding folding;
  {
    KxString container(componentDir.c_str());
    KxString cellText(cellName.c_str());
    // The report file is closed when the report object goes.
    SymbolMarkingReport report(&container, &cellText, reportPath.c_str(), folding);
    report.init(&status);
    // read needs a successful init, but close runs either way and adds to the same status, which
    // is why success is tested again below.
    if (status.isSuccess(1)) report.read(&status);
    report.close(&status);
  }
  context.getMessages().showStatus(status, context.isVerbose() ? nullptr : &folding);

  int code = 0;
  std::error_code ignored;
  std::string text;
  if (!status.isSuccess(1)) {
    code = 1;
  } else if (outFile.empty()) {
    text = ToolPaths::readFile(reportPath);
  }
  // The text is already in memory here, and removing the directory before printing means a failed
  // write cannot leave it behind.
  if (!scratchDir.empty()) std::filesystem::remove_all(std::filesystem::u8path(scratchDir), ignored);
  if (code == 0 && outFile.empty()) StandardOutput::write(text);

  const std::string where = outFile.empty() ? std::string("standard output") : outFile;
  context.printSummary("report", "component " + componentDir + ", cell \"" + cellName + "\", " +
                                     context.messageCount() +
                                     (code == 0 ? "; report written to " + where
                                                : "; no report written"));
  return code;
}
