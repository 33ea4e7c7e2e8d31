// The electrical part of a cell: port maps that tie the ports of its symbols to package pins,
// grouped into functions (by symbol index), function groups (by symbol) and global port maps
// (power, ground, no connect). Functions and groups are derived when asked, so the order of the
// additions does not matter. accept: start visit, per function in index order the function's
// visits (its port maps, then the global port maps), end visit.
#pragma once

#include <climits>
#include <vector>

#include "TqDbObject.h"

class KxArrayOb;
class TqCell;
class TqFunction;
class TqFunctionGroup;
class TqPortMap;

class HOST_API TqPartElectrical : public TqDbObject {
 public:
  TqPartElectrical(const char *name, int partType);
  ~TqPartElectrical() override;

  TqCell *getCell() const;
  int getPartType() const { return partType; }

  // The highest symbol index a port map can have: its function's index is one more.
  static constexpr int MaxSymbolIndex = INT_MAX - 1;

  // Takes an ordinary port map: it joins the function of index symbolIndex + 1, made when first
  // needed. The symbol index must be 0 to MaxSymbolIndex (the caller checks).
  void addPortMap(TqPortMap *portMap);
  // Takes a global port map.
  void addGlobalPortMap(TqPortMap *portMap);
  int getPortMapCount() const { return static_cast<int>(portMaps.size()); }
  // Ordinary port maps in insertion order.
  TqPortMap *getPortMapAt(int index) const;
  int getGlobalPortMapCount() const { return static_cast<int>(globalPortMaps.size()); }
  TqPortMap *getGlobalPortMapAt(int index) const;

  // Functions in index order.
  int getFunctionCount() const { return static_cast<int>(functions.size()); }
  TqFunction *getFunctionAt(int position) const;
  TqFunction *findFunction(int index) const;

  // Appends the function groups, in order of first use by the functions, to list (not owned by
  // the list). Groups are owned by the part and stay valid until the part or its cell changes.
  void getFunctionGroupList(KxListOb &list);
  int getFunctionGroupCount();
  TqFunctionGroup *getFunctionGroupAt(int index);
  // Per function group, in the order of getFunctionGroupList, out receives at that index a new
  // KxListOb of the group's symbols (the caller owns the lists, not the symbols: use an owning
  // array). copyLists is kept for the host's callers and must be true; with firstGroupOnly a
  // symbol is listed only under the first group that uses it.
  void getFnGrpAssSymbolsArray(KxArrayOb &out, bool copyLists, bool firstGroupOnly);

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  // The first function whose index is index or more.
  std::vector<TqFunction *>::const_iterator firstFunctionFrom(int index) const;
  void deriveGroups();
  void clearGroups();

  int partType;
  std::vector<TqPortMap *> portMaps;
  std::vector<TqPortMap *> globalPortMaps;
  std::vector<TqFunction *> functions;  // index order, searched by halves
  // A map file's port maps of one symbol come together: they go to the function of the last.
  TqFunction *lastFunction;
  std::vector<TqFunctionGroup *> groups;
  bool groupsValid;
  unsigned long groupsStamp;
};
