/*
 * Keeps a part's port maps in order of arrival and, beside them, functions sorted by index, each
 * gathering the maps of one symbol index. addPortMap feeds both, making functions on demand and
 * remembering the last one used. Groups, which bring together the functions that share a symbol,
 * are derived when asked for and kept until a map is added or the cell's change count moves.
 * Global port maps stand apart and reach no function.
 */
#include "TqPartElectrical.h"

#include <algorithm>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "TqCell.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqFunction.h"
#include "TqFunctionGroup.h"
#include "TqPortMap.h"
#include "TqSymbol.h"

TqPartElectrical::TqPartElectrical(const char *name, int type)
    : TqDbObject(name),
      partType(type),
      lastFunction(nullptr),
      groupsValid(false),
      groupsStamp(0) {}

// Groups go before the functions they refer to, and functions before the maps that were added to
// them.
TqPartElectrical::~TqPartElectrical() {
  clearGroups();
  for (TqFunction *function : functions) delete function;
  for (TqPortMap *portMap : globalPortMaps) delete portMap;
  for (TqPortMap *portMap : portMaps) delete portMap;
}

ORVEX_CLASS_IDENTITY(TqPartElectrical, TqDbObject)

TqCell *TqPartElectrical::getCell() const {
  TqDbObject *owner = getParent();
  return owner != nullptr && owner->isKindOf("TqCell") ? static_cast<TqCell *>(owner) : nullptr;
}

// Takes ownership of the map even when it refuses it: an index outside 0 to MaxSymbolIndex deletes
// it, so a caller must not count on the pointer afterwards.
void TqPartElectrical::addPortMap(TqPortMap *portMap) {
  if (portMap == nullptr) return;
  if (portMap->getSymbolIndex() < 0 || portMap->getSymbolIndex() > MaxSymbolIndex) {
    delete portMap;  // no function could hold it; the adders refuse such maps before this
    return;
  }
  portMap->setParent(this);
  portMaps.push_back(portMap);
  // Functions count from 1 where symbol indices count from 0: a map with symbol index 2 goes to
  // function 3.
  const int index = portMap->getSymbolIndex() + 1;
  TqFunction *function = lastFunction;
  if (function == nullptr || function->getIndex() != index) {
    // SYMBOL lines mostly come in order: a new last function needs no search of the others.
    const bool last = functions.empty() || functions.back()->getIndex() < index;
    auto at = last ? functions.end() : firstFunctionFrom(index);
    if (at != functions.end() && (*at)->getIndex() == index) {
      function = *at;
    } else {
      // Inserting at the lower bound keeps functions sorted, which the binary search needs: with
      // functions 1 and 4 present, index 3 goes in before 4.
      function = new TqFunction(this, index);
      functions.insert(at, function);
    }
  }
  function->addPortMap(portMap);
  lastFunction = function;
  groupsValid = false;
}

void TqPartElectrical::addGlobalPortMap(TqPortMap *portMap) {
  if (portMap == nullptr) return;
  portMap->setParent(this);
  globalPortMaps.push_back(portMap);
}

TqPortMap *TqPartElectrical::getPortMapAt(int index) const {
  return index >= 0 && index < getPortMapCount() ? portMaps[index] : nullptr;
}

TqPortMap *TqPartElectrical::getGlobalPortMapAt(int index) const {
  return index >= 0 && index < getGlobalPortMapCount() ? globalPortMaps[index] : nullptr;
}

TqFunction *TqPartElectrical::getFunctionAt(int position) const {
  return position >= 0 && position < getFunctionCount() ? functions[position] : nullptr;
}

// The first function whose index is not below the given one, or the end; right only while
// functions stay sorted by index.
std::vector<TqFunction *>::const_iterator TqPartElectrical::firstFunctionFrom(int index) const {
  return std::lower_bound(functions.begin(), functions.end(), index,
                          [](const TqFunction *f, int i) { return f->getIndex() < i; });
}

TqFunction *TqPartElectrical::findFunction(int index) const {
  auto found = firstFunctionFrom(index);
  return found != functions.end() && (*found)->getIndex() == index ? *found : nullptr;
}

void TqPartElectrical::clearGroups() {
  for (TqFunctionGroup *group : groups) delete group;
  groups.clear();
  groupsValid = false;
}

// Groups come in the order in which their symbols first appear, and a function without a symbol
// joins none. Functions 1, 2 and 3 with symbols A, B and A give two groups: A with 1 and 3, B with
// 2. A rebuild deletes the old groups, so a group pointer must not be kept across a change.
void TqPartElectrical::deriveGroups() {
  TqCell *cell = getCell();
  // Without a cell the stamp is 0 each time, so then the groups go stale through groupsValid
  // alone.
  const unsigned long stamp = cell != nullptr ? cell->getChangeCount() : 0;
  if (groupsValid && stamp == groupsStamp) return;
  clearGroups();
  for (TqFunction *function : functions) {
    TqSymbol *symbol = function->getSymbol();
    if (symbol == nullptr) continue;
    TqFunctionGroup *group = nullptr;
    for (TqFunctionGroup *candidate : groups) {
      if (candidate->getSymbol() == symbol) {
        group = candidate;
        break;
      }
    }
    if (group == nullptr) {
      group = new TqFunctionGroup(symbol);
      group->setParent(this);
      groups.push_back(group);
    }
    group->addFunction(function);
  }
  groupsValid = true;
  groupsStamp = stamp;
}

void TqPartElectrical::getFunctionGroupList(KxListOb &list) {
  deriveGroups();
  for (TqFunctionGroup *group : groups) list.add(group);
}

int TqPartElectrical::getFunctionGroupCount() {
  deriveGroups();
  return static_cast<int>(groups.size());
}

TqFunctionGroup *TqPartElectrical::getFunctionGroupAt(int index) {
  deriveGroups();
  return index >= 0 && index < static_cast<int>(groups.size()) ? groups[index] : nullptr;
}

// Position i of out gets a new list for group i; a list left empty still takes its place, so
// positions keep matching getFunctionGroupAt.
void TqPartElectrical::getFnGrpAssSymbolsArray(KxArrayOb &out, bool copyLists,
                                               bool firstGroupOnly) {
  deriveGroups();
  std::vector<const TqSymbol *> listed;
  for (size_t i = 0; i < groups.size(); ++i) {
    auto *symbols = new KxListOb(false);
    TqSymbol *symbol = groups[i]->getSymbol();
    const bool seen = std::find(listed.begin(), listed.end(), symbol) != listed.end();
    if (!(firstGroupOnly && seen)) symbols->add(symbol);
    listed.push_back(symbol);
    out.setAt(static_cast<int>(i), symbols);
  }
}

// Functions are visited in index order between the start and closing calls, and a status from one
// step does not stop the walk.
KxStatus *TqPartElectrical::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqPartElectrical(this));
  for (TqFunction *function : functions) result.note(function->accept(visitor));
  result.note(visitor->visitTqPartElectrical(this));
  return result.get();
}
