#include "TqFunction.h"

#include "TqCell.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqPartElectrical.h"
#include "TqPortMap.h"
#include "TqSymbol.h"

TqFunction::TqFunction(TqPartElectrical *owner, int index)
    : TqDbObject(KxString::fromInt(index).c_str()), part(owner), functionIndex(index) {
  setParent(owner);
}

TqFunction::~TqFunction() = default;

TQ_CLASS_IDENTITY(TqFunction, TqDbObject)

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
  TqSymbol *own = cell->getSymbolAt(functionIndex - 1);
  if (own != nullptr && holdsAll(own)) return own;
  for (int i = 0; i < cell->getSymbolCount(); ++i) {
    if (holdsAll(cell->getSymbolAt(i))) return cell->getSymbolAt(i);
  }
  if (portMaps.empty()) return nullptr;
  for (int i = 0; i < cell->getSymbolCount(); ++i) {
    if (cell->getSymbolAt(i)->findPortHolding(portMaps.front()->getPortName()->c_str()) !=
        nullptr) {
      return cell->getSymbolAt(i);
    }
  }
  return nullptr;
}

KxStatus *TqFunction::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqFunction(this));
  for (TqPortMap *portMap : portMaps) result.note(portMap->accept(visitor));
  if (part != nullptr) {
    for (int i = 0; i < part->getGlobalPortMapCount(); ++i) {
      result.note(part->getGlobalPortMapAt(i)->accept(visitor));
    }
  }
  result.note(visitor->visitTqFunction(this));
  return result.get();
}
