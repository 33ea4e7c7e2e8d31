// A straight line of a symbol, from (x1, y1) to (x2, y2).
#pragma once

#include "TqGraphic.h"

class HOST_API TqLine2D : public TqGraphic {
 public:
  TqLine2D(int x1, int y1, int x2, int y2);
  ~TqLine2D() override;

  int getX1() const { return points[0]; }
  int getY1() const { return points[1]; }
  int getX2() const { return points[2]; }
  int getY2() const { return points[3]; }
  void set(int x1, int y1, int x2, int y2);
  // The drawing layer the line was added on.
  int getLayer() const { return layer; }
  void setLayer(int value) { layer = value; }

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  int points[4];
  int layer;
};
