// An open line through a list of points: a kind of polygon that is not closed.
#pragma once

#include "TqPolygon.h"

class HOST_API TqPolyLine : public TqPolygon {
 public:
  TqPolyLine();
  ~TqPolyLine() override;

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
};
