// A scalar port of a symbol: one pin.
#pragma once

#include "TqPort.h"

class HOST_API TqPortReference : public TqPort {
 public:
  explicit TqPortReference(const char *name);
  ~TqPortReference() override;

  // Start visit, the display attribute, end visit.
  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
};
