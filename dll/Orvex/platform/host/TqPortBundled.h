// A bus port of a symbol: a base name and an index range (D<0..7>), one pin for the whole bus.
#pragma once

#include "TqPort.h"

class HOST_API TqPortBundled : public TqPort {
 public:
  explicit TqPortBundled(const char *name);
  ~TqPortBundled() override;

  // The name before the range ("D" of D<0..7>) and the range's ends as given.
  const KxString *getBaseName() const;
  int getFirstIndex() const { return firstIndex; }
  int getLastIndex() const { return lastIndex; }
  // Number of signals of the bus.
  int getWidth() const;
  bool isBus() const override { return true; }

  // Start visit, the display attribute, end visit.
  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 protected:
  void nameChanged() override;

 private:
  void readRange();

  KxString *baseName;
  int firstIndex;
  int lastIndex;
};
