/*
 * A grid of texts that grows to fit each write. Every row is columnCount cells wide, which lets
 * getCell() check a column against that one number, and only clear() makes the table smaller.
 */
#include "KxTableEx.h"

KxTableEx::KxTableEx() : columnCount(0) {}

KxTableEx::KxTableEx(int rowCount, int columns) : columnCount(0) { grow(rowCount, columns); }

KxTableEx::~KxTableEx() = default;

void KxTableEx::grow(int rowCount, int columns) {
  if (columns > columnCount) {
    columnCount = columns;
    // Widens the existing rows first; rows added below are created at the new width.
    for (auto &row : rows) row.resize(static_cast<size_t>(columnCount));
  }
  if (rowCount > getRowCount())
    rows.resize(static_cast<size_t>(rowCount),
                std::vector<KxString>(static_cast<size_t>(columnCount)));
}

bool KxTableEx::setCellText(int row, int column, const char *text) {
  if (row < 0 || column < 0) return false;
  // Turns the position into a size: writing row 2, column 1 of an empty table makes 3 rows of 2
  // empty cells before the text goes in.
  grow(row + 1, column + 1);
  rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
  return true;
}

const KxString *KxTableEx::getCell(int row, int column) const {
  if (row < 0 || column < 0 || row >= getRowCount() || column >= columnCount) return nullptr;
  // Points into the table, so do not keep it across a write that may widen the rows or a clear().
  return &rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool KxTableEx::getCellText(int row, int column, KxString &text) const {
  const KxString *cell = getCell(row, column);
  if (cell == nullptr) {
    text.clear();
    return false;
  }
  text = *cell;
  return true;
}

void KxTableEx::clear() {
  rows.clear();
  columnCount = 0;
}

KxString *KxTableEx::getClassName() const {
  static KxString name("KxTableEx");
  return &name;
}

bool KxTableEx::isKindOf(const char *className) const {
  return KxTableEx::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxString *KxTableEx::toString(KxString &out) const {
  out.clear();
  for (const auto &row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      // Tabs stand between cells and a newline ends each row, the last one included.
      if (c > 0) out.append('\t');
      out.append(row[c]);
    }
    out.append('\n');
  }
  return &out;
}
