/*
 * Lays out rows of text as aligned columns. Rows are stored as they come, and format does the
 * measuring: it first decides whether the last column is shown, then finds the widest text of each
 * column, then builds the lines. Headings go through the same line builder as the rows, so both
 * align by the same rule.
 */
#include "ResultTable.h"

#include <algorithm>
#include <utility>

namespace {

// Columns are measured in characters, not bytes, so that a UTF-8 name keeps the table straight.
std::size_t widthOf(const std::string &text) {
  std::size_t width = 0;
  for (char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: a two-byte letter such as
    // C3 A9 counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace

ResultTable::ResultTable(std::vector<Column> tableColumns) : columns(std::move(tableColumns)) {}

ResultTable ResultTable::forCells(const std::vector<std::string> &jobCounts) {
  std::vector<Column> cellColumns = {{"cell", false}, {"result", false},  {"symbols", true},
                                     {"pins", true},  {"graphics", true}, {"parts", true}};
  // The job's counts sit between parts and reason, so a row must give its fields in that order:
  // with two job counts, the reason is the ninth field.
  for (const std::string &heading : jobCounts) cellColumns.push_back({heading, true});
  cellColumns.push_back({"reason", false});
  return ResultTable(std::move(cellColumns));
}

void ResultTable::addRow(std::vector<std::string> fields) {
  // Gives each row exactly one field per column, which lets format index rows without checking;
  // fields beyond the last column are dropped.
  fields.resize(columns.size());
  rows.push_back(std::move(fields));
}

std::string ResultTable::format() const {
  // A last column no row fills (no reason, as nothing failed) is left out.
  std::size_t shown = columns.size();
  if (shown > 0 &&
      std::all_of(rows.begin(), rows.end(), [shown](const std::vector<std::string> &row) {
        // With no rows at all this holds too, so an empty table also loses its last heading.
        return row[shown - 1].empty();
      })) {
    --shown;
  }
  std::vector<std::size_t> widths;
  for (std::size_t c = 0; c < shown; ++c) widths.push_back(widthOf(columns[c].heading));
  for (const std::vector<std::string> &row : rows) {
    for (std::size_t c = 0; c < shown; ++c) widths[c] = std::max(widths[c], widthOf(row[c]));
  }
  const auto line = [&](const std::vector<std::string> &fields) {
    std::string text;
    for (std::size_t c = 0; c < shown; ++c) {
      // Cannot go below zero, as widths[c] is the maximum over the heading and every row.
      const std::string padding(widths[c] - widthOf(fields[c]), ' ');
      if (c > 0) text += "  ";
      text += columns[c].isCount ? padding + fields[c] : fields[c] + padding;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\n";
  };
  std::vector<std::string> headings;
  for (const Column &column : columns) headings.push_back(column.heading);
  std::string text = line(headings);
  for (const std::vector<std::string> &row : rows) text += line(row);
  return text;
}
