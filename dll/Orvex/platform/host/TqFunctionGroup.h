// The functions of an electrical part that use one symbol: a quad gate's four functions over one
// symbol make one group whose cluster lists the four.
#pragma once

#include "TqDbObject.h"

class KxListOb;
class TqFunction;
class TqSymbol;

class HOST_API TqFunctionGroup : public TqDbObject {
 public:
  explicit TqFunctionGroup(TqSymbol *symbol);
  ~TqFunctionGroup() override;

  TqSymbol *getSymbol() const { return symbol; }
  // The group's functions in index order (TqFunction elements, owned by the part).
  KxListOb *getCluster() const { return cluster; }
  void addFunction(TqFunction *function);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  TqSymbol *symbol;
  KxListOb *cluster;
};
