// An integer point of a symbol's drawing space, as held in polygons, hot spots and locations.
#pragma once

#include "KxObject.h"

class HOST_API TqPoint2D : public KxObject {
 public:
  TqPoint2D() : x(0), y(0) {}
  TqPoint2D(int px, int py) : x(px), y(py) {}
  TqPoint2D(const TqPoint2D &other) = default;
  TqPoint2D &operator=(const TqPoint2D &other) = default;
  ~TqPoint2D() override;

  int getX() const { return x; }
  int getY() const { return y; }
  void setX(int value) { x = value; }
  void setY(int value) { y = value; }
  void set(int px, int py) {
    x = px;
    y = py;
  }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;
  // "(x, y)"
  KxString *toString(KxString &out) const override;

 private:
  int x;
  int y;
};
