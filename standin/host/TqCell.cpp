/*
 * Holds a cell's symbols and parts, owns them, and finds them by name or position. The vectors
 * keep the order in which children were added, which accept and getSymbolList follow, while the
 * maps answer lookups by name and refuse duplicates. portNames answers which symbol holds a port,
 * so symbol and port changes have to pass through the methods here. The vectors, maps and
 * portNames refer to the same objects and must change together.
 */
#include "TqCell.h"

#include <algorithm>

#include "KxListOb.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqPartElectrical.h"
#include "TqPortNameIndex.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"

TqCell::TqCell(const char *name)
    : TqDbObject(name),
      portNames(new TqPortNameIndex()),
      temporary(false),
      originalName(new KxString()),
      changeCount(0) {}

// The cell owns its children, so pointers handed out by the find and get methods end with it.
TqCell::~TqCell() {
  for (TqPartElectrical *part : parts) delete part;
  // The symbols' ports go with them, unindexed: nothing asks the cell any more.
  for (TqSymbol *symbol : symbols) delete symbol;
  delete portNames;
  delete originalName;
}

ORVEX_CLASS_IDENTITY(TqCell, TqDbObject)

bool TqCell::addSymbol(TqSymbol *symbol) {
  if (symbol == nullptr) return false;
  // The index entry comes first: a taken name is refused before anything else changes, and the
  // caller still owns the refused symbol.
  if (!symbolIndex.emplace(symbol->getName()->c_str(), symbol).second) return false;
  symbol->setParent(this);
  symbols.push_back(symbol);
  portNames->addSymbol(symbol);
  noteChange();
  return true;
}

bool TqCell::removeSymbol(const char *name) {
  TqSymbol *symbol = findSymbol(name);
  if (symbol == nullptr) return false;
  // The symbol leaves portNames, the index and the vector while it is still alive, since its name
  // is the key to erase. Deleting it earlier would leave dangling pointers in all three.
  portNames->removeSymbol(symbol);
  symbolIndex.erase(symbol->getName()->c_str());
  symbols.erase(std::find(symbols.begin(), symbols.end(), symbol));
  delete symbol;
  noteChange();
  return true;
}

bool TqCell::renameChild(TqDbObject *child, const char *name) {
  const char *current = child->getName()->c_str();
  auto held = symbolIndex.find(current);
  // A part may share a symbol's name, so the name alone does not prove that child is the symbol
  // indexed here; the pointer must match too.
  if (held == symbolIndex.end() || held->second != child) {
    return TqDbObject::renameChild(child, name);
  }
  // A copy, because name may point into the very text that rename is about to overwrite. Null
  // counts as the empty name.
  const std::string wanted = name != nullptr ? name : "";
  if (wanted == current) return true;
  // Checked before the index is touched, so a refused rename leaves both the symbol and its entry
  // as they were.
  if (symbolIndex.find(wanted) != symbolIndex.end()) return false;
  TqSymbol *symbol = held->second;
  // The map key does not follow the object's name: the old entry goes and a new one is made.
  // Renaming A to B without this would leave the symbol found under A.
  symbolIndex.erase(held);
  rename(symbol, wanted.c_str());
  symbolIndex.emplace(wanted, symbol);
  return true;
}

// A port that joins a symbol already in the cell must be reported here, or the lookups by port
// name, which ask portNames alone, would not learn of it.
void TqCell::notePortAdded(TqSymbol *symbol, TqPort *port) {
  portNames->addPort(symbol, port);
  noteChange();
}

void TqCell::notePortRemoved(TqSymbol *symbol, TqPort *port) {
  portNames->removePort(symbol, port);
  noteChange();
}

TqSymbol *TqCell::findSymbolHolding(const char *portName) const {
  return portNames->findSymbolHolding(portName);
}

bool TqCell::holdsPort(const char *portName) const { return portNames->holdsPort(portName); }

void TqCell::findSymbolsHolding(const char *portName, std::vector<TqSymbol *> &out) const {
  portNames->findSymbolsHolding(portName, out);
}

bool TqCell::addPart(TqPartElectrical *part) {
  // As with symbols, a null or a taken name is refused and the part stays the caller's. Parts and
  // symbols have separate indexes, so one of each may share a name.
  if (part == nullptr) return false;
  if (!partIndex.emplace(part->getName()->c_str(), part).second) return false;
  part->setParent(this);
  parts.push_back(part);
  return true;
}

TqSymbol *TqCell::getSymbolAt(int index) const {
  return index >= 0 && index < getSymbolCount() ? symbols[index] : nullptr;
}

TqSymbol *TqCell::findSymbol(const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = symbolIndex.find(name);
  return found == symbolIndex.end() ? nullptr : found->second;
}

int TqCell::indexOfSymbol(const TqSymbol *symbol) const {
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (symbols[i] == symbol) return static_cast<int>(i);
  }
  return -1;
}

TqPartElectrical *TqCell::getPartAt(int index) const {
  return index >= 0 && index < getPartCount() ? parts[index] : nullptr;
}

TqPartElectrical *TqCell::findPart(const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = partIndex.find(name);
  return found == partIndex.end() ? nullptr : found->second;
}

void TqCell::getSymbolList(KxListOb &list, int flags) const {
  for (TqSymbol *symbol : symbols) {
    // Only flags of exactly 1 filters to released revisions; other values list every symbol. The
    // list is added to, not cleared first.
    if (flags == 1 && !symbol->getRevision()->isReleased()) continue;
    list.add(symbol);
  }
}

bool TqCell::isTempCell(KxString &name) const {
  // For a cell that is not temporary, name keeps what the caller had in it.
  if (temporary) name = *originalName;
  return temporary;
}

void TqCell::setTemporary(bool value, const char *original) {
  temporary = value;
  originalName->assign(value ? original : nullptr);
}

// Symbols are visited before parts, between the start and end visits of the cell. A failure does
// not stop the walk; the first failing status is returned at the end.
KxStatus *TqCell::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqCell(this));
  for (TqSymbol *symbol : symbols) result.note(symbol->accept(visitor));
  for (TqPartElectrical *part : parts) result.note(part->accept(visitor));
  result.note(visitor->visitTqCell(this));
  return result.get();
}
