// A table of text cells addressed by row and column (each from 0) that grows to whatever cell is
// set; cells never set read as empty.
#pragma once

#include <vector>

#include "KxString.h"

class HOST_API KxTableEx : public KxObject {
 public:
  KxTableEx();
  KxTableEx(int rows, int columns);
  ~KxTableEx() override;

  // Sets the text of the cell (null sets empty), growing the table; false for a negative index.
  bool setCellText(int row, int column, const char *text);
  bool setCellText(int row, int column, const KxString &text) {
    return setCellText(row, column, text.c_str());
  }
  // The cell's text into text and true; outside the table text is emptied and the answer is
  // false.
  bool getCellText(int row, int column, KxString &text) const;
  // The cell's text, or null outside the table.
  const KxString *getCell(int row, int column) const;

  // One more than the highest row (column) index ever set or given at construction.
  int getRowCount() const { return static_cast<int>(rows.size()); }
  int getColumnCount() const { return columnCount; }
  void clear();

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  // Tab-separated cells, one row per line.
  KxString *toString(KxString &out) const override;

 private:
  void grow(int rowCount, int columns);

  std::vector<std::vector<KxString>> rows;
  int columnCount;
};
