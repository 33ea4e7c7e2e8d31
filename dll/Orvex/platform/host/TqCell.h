// A cell of a library: a component, with its symbols and its electrical parts.
// accept: start visit, symbols in order, parts in order, end visit.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "TqDbObject.h"

class KxListOb;
class TqPartElectrical;
class TqPort;
class TqPortNameIndex;
class TqSymbol;

class HOST_API TqCell : public TqDbObject {
 public:
  explicit TqCell(const char *name);
  ~TqCell() override;

  // Take the object; false (not taken) when one of that name exists.
  bool addSymbol(TqSymbol *symbol);
  bool addPart(TqPartElectrical *part);
  // Removes and deletes the symbol of that name; false when there is none. The data model's
  // contexts are not told: a symbol that is current there must not be removed.
  bool removeSymbol(const char *name);
  int getSymbolCount() const { return static_cast<int>(symbols.size()); }
  TqSymbol *getSymbolAt(int index) const;
  TqSymbol *findSymbol(const char *name) const;
  // The first symbol, in order, whose findPortHolding(portName) finds a port, or null; and
  // every such symbol, in order, appended to out. Answered from the cell's index of port names,
  // which follows every port added, renamed or removed in its symbols.
  TqSymbol *findSymbolHolding(const char *portName) const;
  void findSymbolsHolding(const char *portName, std::vector<TqSymbol *> &out) const;
  bool holdsPort(const char *portName) const;
  // Position of the symbol in the cell, or -1.
  int indexOfSymbol(const TqSymbol *symbol) const;
  int getPartCount() const { return static_cast<int>(parts.size()); }
  TqPartElectrical *getPartAt(int index) const;
  TqPartElectrical *findPart(const char *name) const;

  // Appends the cell's symbols, in order, to list (not owned by the list). flags: 0 every symbol,
  // 1 only released ones (revision above 0).
  void getSymbolList(KxListOb &list, int flags) const;

  // A temporary cell is the host's working copy of another cell. Answers whether this cell is
  // one; when it is, name receives the name of the cell it stands for. Otherwise name is kept.
  bool isTempCell(KxString &name) const;
  void setTemporary(bool value, const char *originalName);
  const KxString *getOriginalName() const { return originalName; }

  // Counts changes to the cell's symbols and ports (parts cache what they derive from them).
  unsigned long getChangeCount() const { return changeCount; }
  void noteChange() { ++changeCount; }

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 protected:
  // A symbol of the cell takes only a name no other symbol has.
  bool renameChild(TqDbObject *child, const char *name) override;

 private:
  // The cell's symbols tell it of their ports: before a port goes or is renamed, after one comes
  // or has been renamed.
  friend class TqSymbol;
  void notePortAdded(TqSymbol *symbol, TqPort *port);
  void notePortRemoved(TqSymbol *symbol, TqPort *port);

  std::vector<TqSymbol *> symbols;
  std::unordered_map<std::string, TqSymbol *> symbolIndex;
  std::vector<TqPartElectrical *> parts;
  std::unordered_map<std::string, TqPartElectrical *> partIndex;
  TqPortNameIndex *portNames;
  bool temporary;
  KxString *originalName;
  unsigned long changeCount;
};
