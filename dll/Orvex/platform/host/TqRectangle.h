// An axis-parallel rectangle of a symbol, kept by the two corners given.
#pragma once

#include "TqGraphic.h"

class HOST_API TqRectangle : public TqGraphic {
 public:
  TqRectangle(int x1, int y1, int x2, int y2);
  ~TqRectangle() override;

  int getX1() const { return corners[0]; }
  int getY1() const { return corners[1]; }
  int getX2() const { return corners[2]; }
  int getY2() const { return corners[3]; }
  void setCorners(int x1, int y1, int x2, int y2);

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  int corners[4];
};
