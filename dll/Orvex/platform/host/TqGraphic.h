// Base of the drawn objects of a symbol (color, line width and style, fill) and home of the host's
// drawing settings: the grid step, rounding to host units and snapping to the grid.
#pragma once

#include "KxLineStyle.h"
#include "KxType.h"
#include "TqDbObject.h"
#include "TqDomain.h"

class HOST_API TqGraphic : public TqDbObject {
 public:
  TqGraphic();
  ~TqGraphic() override;

  const KxType *getColor() const { return &color; }
  const KxType *getLineWidth() const { return &lineWidth; }
  const KxLineStyle *getLineStyle() const { return &lineStyle; }
  // Codes are given in domain; each is also the attribute's default id.
  void setColor(int code, Domain domain);
  void setLineWidth(int code, Domain domain);
  void setLineStyle(int style) { lineStyle.setStyle(style); }
  bool isFilled() const { return filled; }
  void setFilled(bool value) { filled = value; }

  // Nearest integer, halves away from zero; saturates at the long range, NaN gives 0.
  static long round(double value);
  // The host grid step in host units (25 unless set).
  static int getGridSize();
  // Refuses a step of 0 or less (returns false and keeps the step).
  static bool setGridSize(int size);
  // Moves x and y to the nearest multiple of grid (-1: the host grid), halves away from zero.
  // A grid of 0 or less other than -1 leaves them as they are.
  static void getClosestGridPoint(int &x, int &y, int grid);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxType color;
  KxType lineWidth;
  KxLineStyle lineStyle;
  bool filled;
};
