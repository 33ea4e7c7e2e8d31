// An arc of a symbol, kept in the form it was given: through three points (start, a point on the
// arc, end), or by centre, radii and start and end angles (degrees, counter-clockwise from the x
// axis; 0 to 360 is a full circle or ellipse).
#pragma once

#include "TqGraphic.h"
#include "TqPoint2D.h"

class HOST_API TqArc : public TqGraphic {
 public:
  // Three-point form.
  TqArc(int x1, int y1, int x2, int y2, int x3, int y3);
  // Centre form.
  TqArc(int centerX, int centerY, int radiusX, int radiusY, double startAngle, double endAngle);
  ~TqArc() override;

  bool isThreePoint() const { return threePoint; }
  // The centre: given in the centre form; for three points the centre of the circle through them
  // (rounded), or the middle of the first and last points when they lie on one line.
  int getCenterX() const;
  int getCenterY() const;
  // Three points of the arc and its attributes. The three-point form gives its points as given;
  // the centre form the points at the start angle, the middle angle and the end angle.
  void getArc(TqPoint2D &start, TqPoint2D &middle, TqPoint2D &end, const KxType *&arcColor,
              const KxLineStyle *&arcStyle, const KxType *&arcWidth) const;
  // The given points of the three-point form (index 0 to 2).
  const TqPoint2D *getPoint(int index) const;
  void setPoint(int index, int x, int y);
  // The centre form's values.
  int getRadiusX() const { return radiusX; }
  int getRadiusY() const { return radiusY; }
  double getStartAngle() const { return startAngle; }
  double getEndAngle() const { return endAngle; }
  void setCenter(int x, int y);
  void setRadii(int rx, int ry);

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  bool threePoint;
  TqPoint2D points[3];
  int centerX;
  int centerY;
  int radiusX;
  int radiusY;
  double startAngle;
  double endAngle;
};
