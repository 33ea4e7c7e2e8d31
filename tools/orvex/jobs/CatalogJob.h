// orvex catalog: a component catalog read into the host table and written as CSV, one line per
// row: key, component directory, map file, component value.
#pragma once

#include <string>

#include "ToolJob.h"

class KxStatus;
class KxTableEx;
class ToolContext;

class CatalogJob : public ToolJob {
 public:
  CatalogJob();
  void addOptions(CLI::App &command) override;

  std::string catalogFile;
  std::string outFile;  // empty: standard output

  // 0 done, 1 the catalog read failed (no file written). Throws ToolError.
  int run(ToolContext &context) const override;

  // The table's rows (from row 2, columns 1 to 4) as CSV lines, quoted where needed.
  static std::string formatCsv(const KxTableEx &table, int &rows);
  // The catalog read into table by the system's reader, as the host asks for it (the library's
  // own path type, no open option); false when status failed.
  static bool readTable(const std::string &catalogFile, KxTableEx &table, KxStatus &status);
  static std::string quoteCsv(const std::string &field);
};
