// One function (slot) of an electrical part: the port maps added for one symbol index of the map
// file. Function n holds the port maps of SYMBOL n; a quad gate has four over one symbol.
// accept: start visit, its port maps in order, the part's global port maps, end visit.
#pragma once

#include <vector>

#include "TqDbObject.h"

class TqPartElectrical;
class TqPortMap;
class TqSymbol;

class HOST_API TqFunction : public TqDbObject {
 public:
  TqFunction(TqPartElectrical *part, int index);
  ~TqFunction() override;

  // 1 for the first slot.
  int getIndex() const { return functionIndex; }
  TqPartElectrical *getPart() const { return part; }
  // Port maps are owned by the part.
  void addPortMap(TqPortMap *portMap) { portMaps.push_back(portMap); }
  int getPortMapCount() const { return static_cast<int>(portMaps.size()); }
  TqPortMap *getPortMapAt(int index) const;
  // The cell's symbol the function uses: the one at position index - 1 when it holds every port
  // the port maps name, else the first that does, else the first holding the first port map's
  // port; null when the cell has none of them.
  TqSymbol *getSymbol() const;

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  TqPartElectrical *part;
  int functionIndex;
  std::vector<TqPortMap *> portMaps;
};
