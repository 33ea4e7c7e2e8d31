/*
 * Reads one catalog into a table, builds the whole CSV text in memory and writes it in one go.
 * run() checks the paths before it reads and shows the reader's messages. A refused catalog is
 * diagnosed from the file itself and ends the run with 1 before any output is made. The row count
 * comes back from the formatting by reference, for the summary line.
 */
#include "CatalogJob.h"

#include <CLI/CLI.hpp>

#include "CatalogDiagnosis.h"
#include "CatalogTable.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "StandardError.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "WriteError.h"

CatalogJob::CatalogJob() : ToolJob("catalog", "read a component catalog and write it as CSV") {}

void CatalogJob::addOptions(CLI::App &command) {
  command.add_option("catalog", catalogFile, "catalog file")
      ->required()
      ->type_name("CATALOG_FILE");
  addOutOption(command, outFile, "CSV file, - for standard output (the default)", true)
      ->type_name("FILE");
}

// A field is quoted when it holds a comma, a quote or a line break, and its own quotes are
// doubled: a"b becomes "a""b", while a b comes back as it is.
std::string CatalogJob::quoteCsv(const std::string &field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CatalogJob::formatCsv(const KxTableEx &table, int &rows) {
  std::string text;
  // Reset here, so that rows counts this call alone. With a getRowCount() of 3 the loop takes row
  // 2 and leaves rows at 1.
  rows = 0;
  // The catalog reader fills rows from 2 and columns 1 to 4.
  for (int row = 2; row < table.getRowCount(); ++row) {
    for (int column = 1; column <= 4; ++column) {
      KxString cell;
      table.getCellText(row, column, cell);
      if (column > 1) text += ',';
      text += quoteCsv(cell.c_str());
    }
    text += '\n';
    ++rows;
  }
  return text;
}

int CatalogJob::run(ToolContext &context) const {
  ToolPaths::checkReadableFile(catalogFile);
  // Tried before the catalog is read, so that an output file that cannot be written ends the run
  // early.
  if (!outFile.empty()) ToolPaths::checkWritableFile(outFile);
  KxStatus status;
  KxTableEx table;
  CatalogTable::read(catalogFile, table, status);
  context.getMessages().showStatus(status);
  if (!status.isSuccess(1)) {
    // The reader only marks its status: the file itself tells what was refused.
    std::string problem = CatalogDiagnosis::diagnose(catalogFile);
    if (problem.empty()) {
      problem = catalogFile + ": the file holds nothing the catalog reader refuses; the messages "
                              "above say why it was not read";
    }
    StandardError::line("orvex catalog: " + problem);
    context.printSummary("catalog", catalogFile + ": " + context.messageCount() +
                                        "; the catalog could not be read, nothing written");
    return 1;
  }
  int rows = 0;
  const std::string csv = formatCsv(table, rows);
  if (outFile.empty()) {
    StandardOutput::write(csv);
  } else {
    try {
      ToolPaths::writeFileAtomically(outFile, csv);
    } catch (const WriteError &error) {
      // Caught here, so that the summary still tells how many rows were read.
      context.reportFailure(error.what());
      context.printSummary("catalog", catalogFile + ": " + ToolContext::count(rows, "row", "rows") +
                                          ", " + context.messageCount() + "; " + outFile +
                                          " not written");
      return 1;
    }
  }
  context.printSummary("catalog", catalogFile + ": " + ToolContext::count(rows, "row", "rows") +
                                      ", " + context.messageCount() + "; written to " +
                                      (outFile.empty() ? std::string("standard output") : outFile));
  return 0;
}
