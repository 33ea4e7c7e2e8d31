// An integer point of the host's drawing space.
#pragma once

#include "KxObject.h"

class HOST_API KxPoint : public KxObject {
 public:
  KxPoint() : x(0), y(0) {}
  KxPoint(int px, int py) : x(px), y(py) {}
  // Copies the KxObject part through that class's own copy constructor, then x and y.
  KxPoint(const KxPoint &other) = default;
  KxPoint &operator=(const KxPoint &other) = default;
  ~KxPoint() override;

  int getX() const { return x; }
  int getY() const { return y; }
  void setX(int value) { x = value; }
  void setY(int value) { y = value; }
  // Stores both coordinates without calling notifyObservers, as do setX and setY, so a caller must
  // itself tell attached observers of a move.
  void set(int px, int py) { x = px; y = py; }

  KxString *getClassName() const override;
  bool isEqual(const KxObject *other) const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;
  // "(x, y)"
  KxString *toString(KxString &out) const override;

 private:
  int x;
  int y;
};
