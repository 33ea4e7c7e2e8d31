// The results of a job over many cells or components, one row each, as a table on standard error
// before the summary: texts left-aligned, counts right-aligned under their headings.
#pragma once

#include <string>
#include <vector>

class ResultTable {
 public:
  struct Column {
    std::string heading;
    bool isCount;  // right-aligned
  };

  explicit ResultTable(std::vector<Column> columns);
  // The table of a job over cells: the cell, its result, its symbols, pins, graphics and parts,
  // the job's own counts, then the reason.
  static ResultTable forCells(const std::vector<std::string> &jobCounts);

  // Missing trailing fields are empty; the last column may hold any text (a reason).
  void addRow(std::vector<std::string> fields);
  bool isEmpty() const { return rows.empty(); }
  // The heading line and one line per row, columns two spaces apart, no trailing blanks; the last
  // column only when a row fills it.
  std::string format() const;

 private:
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
};
