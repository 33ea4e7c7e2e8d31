/*
 * Models one function of an electrical part: it finds the symbol that draws the function and leads
 * a visitor through its port maps. The symbol is searched for on each call, so it follows changes
 * to the cell.
 */
#include "TqFunction.h"

#include <string>
#include <vector>

#include "TqCell.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqPartElectrical.h"
#include "TqPortMap.h"
#include "TqSymbol.h"

TqFunction::TqFunction(TqPartElectrical *owner, int index)
    : TqDbObject(std::to_string(index).c_str()), part(owner), functionIndex(index) {
  setParent(owner);
}

TqFunction::~TqFunction() = default;

ORVEX_CLASS_IDENTITY(TqFunction, TqDbObject)

TqPortMap *TqFunction::getPortMapAt(int index) const {
  return index >= 0 && index < getPortMapCount() ? portMaps[index] : nullptr;
}

TqSymbol *TqFunction::getSymbol() const {
  TqCell *cell = part != nullptr ? part->getCell() : nullptr;
  if (cell == nullptr || cell->getSymbolCount() == 0) return nullptr;
  auto holdsAll = [this](const TqSymbol *symbol) {
    for (const TqPortMap *portMap : portMaps) {
      if (symbol->findPortHolding(portMap->getPortName()->c_str()) == nullptr) return false;
    }
    return true;
  };
  // Function indexes count from 1 and symbols from 0, so function 2 tries symbol 1 first. With no
  // port maps holdsAll is true and that symbol is taken at once.
  TqSymbol *own = cell->getSymbolAt(functionIndex - 1);
  if (own != nullptr && holdsAll(own)) return own;
  if (portMaps.empty()) return cell->getSymbolAt(0);
  // A symbol holding every port holds the first: only those are asked, in the cell's order.
  std::vector<TqSymbol *> holders;
  cell->findSymbolsHolding(portMaps.front()->getPortName()->c_str(), holders);
  for (TqSymbol *holder : holders) {
    if (holdsAll(holder)) return holder;
  }
  // No symbol holds every port, so the first one holding the first port is returned, or null if
  // there is none.
  return holders.empty() ? nullptr : holders.front();
}

KxStatus *TqFunction::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqFunction(this));
  for (TqPortMap *portMap : portMaps) result.note(portMap->accept(visitor));
  if (part != nullptr) {
    // The part's global port maps belong to no single function, so they are visited again under
    // every function that is walked.
    for (int i = 0; i < part->getGlobalPortMapCount(); ++i) {
      result.note(part->getGlobalPortMapAt(i)->accept(visitor));
    }
  }
  result.note(visitor->visitTqFunction(this));
  return result.get();
}
