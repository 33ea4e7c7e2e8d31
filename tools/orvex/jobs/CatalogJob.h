// orvex catalog: a component catalog read into the host table and written as CSV, one line per
// row: key, component directory, map file, component value.
#pragma once

#include <string>

#include "ToolJob.h"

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
  static std::string quoteCsv(const std::string &field);
};
