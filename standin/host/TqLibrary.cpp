/*
 * Owns the cells of one library, kept in order in a list and by name in an index. Both hold the
 * same cells, so adding, replacing and taking a cell update the two together.
 */
#include "TqLibrary.h"

#include <algorithm>

#include "TqCell.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqLibrary::TqLibrary(const char *name) : TqDbObject(name) {}

TqLibrary::~TqLibrary() {
  for (TqCell *cell : cells) delete cell;
}

ORVEX_CLASS_IDENTITY(TqLibrary, TqDbObject)

bool TqLibrary::addCell(TqCell *cell) {
  if (cell == nullptr) return false;
  // emplace does not overwrite: for a name already present it changes nothing and false is
  // returned, which leaves the cell with the caller.
  if (!cellIndex.emplace(cell->getName()->c_str(), cell).second) return false;
  cell->setParent(this);
  cells.push_back(cell);
  return true;
}

void TqLibrary::replaceCell(TqCell *cell) {
  if (cell == nullptr) return;
  auto found = cellIndex.find(cell->getName()->c_str());
  if (found == cellIndex.end()) {
    addCell(cell);
    return;
  }
  for (TqCell *&slot : cells) {
    if (slot == found->second) {
      delete slot;
      // The new cell goes into the old one's slot, so the order of the cells is kept.
      slot = cell;
      break;
    }
  }
  found->second = cell;
  cell->setParent(this);
}

// Ownership passes to the caller: the cell leaves both list and index undeleted, and its parent is
// cleared so that it does not point back here.
TqCell *TqLibrary::takeCell(const char *name) {
  TqCell *taken = findCell(name);
  if (taken == nullptr) return nullptr;
  cellIndex.erase(name);
  cells.erase(std::find(cells.begin(), cells.end(), taken));
  taken->setParent(nullptr);
  return taken;
}

TqCell *TqLibrary::getCellAt(int index) const {
  return index >= 0 && index < getCellCount() ? cells[index] : nullptr;
}

TqCell *TqLibrary::findCell(const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = cellIndex.find(name);
  return found == cellIndex.end() ? nullptr : found->second;
}

KxStatus *TqLibrary::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqLibrary(this));
  for (TqCell *cell : cells) result.note(cell->accept(visitor));
  result.note(visitor->visitTqLibrary(this));
  return result.get();
}
