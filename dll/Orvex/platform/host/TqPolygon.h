// A closed shape of a symbol through a list of points (TqPoint2D), in the order given.
#pragma once

#include "TqGraphic.h"

class KxListOb;
class TqPoint2D;

class HOST_API TqPolygon : public TqGraphic {
 public:
  TqPolygon();
  ~TqPolygon() override;

  // TqPoint2D elements, owned by the polygon: read them, change them through the points.
  KxListOb *getPointList() const { return pointList; }
  int getPointCount() const;
  TqPoint2D *getPointAt(int index) const;
  void addPoint(int x, int y);

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxListOb *pointList;
};
