// A host library: cells by name and in order. accept: start visit, cells in order, end visit.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "TqDbObject.h"

class TqCell;

class HOST_API TqLibrary : public TqDbObject {
 public:
  explicit TqLibrary(const char *name);
  ~TqLibrary() override;

  // Takes cell; false (not taken) when a cell of that name exists.
  bool addCell(TqCell *cell);
  // Takes cell in place of the cell of the same name (deleted), or appends it.
  void replaceCell(TqCell *cell);
  // Gives up the cell of that name to the caller, who then owns it; null when there is none.
  TqCell *takeCell(const char *name);
  int getCellCount() const { return static_cast<int>(cells.size()); }
  TqCell *getCellAt(int index) const;
  TqCell *findCell(const char *name) const;

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  std::vector<TqCell *> cells;
  std::unordered_map<std::string, TqCell *> cellIndex;
};
