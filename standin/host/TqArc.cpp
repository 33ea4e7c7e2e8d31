/*
 * Describes an arc in one of two forms, fixed by the constructor used: three points it passes
 * through, or a centre with two radii and two angles in degrees. getArc turns either form into
 * start, middle and end points, and the centre getters work out the centre of the three-point form
 * on each call. The setters write only their own form's fields and do not switch the form, so the
 * values of the other form are stored but not used by getArc.
 */
#include "TqArc.h"

#include <cmath>

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

namespace {
const double kPi = 3.14159265358979323846;
}

// The centre and radii stay 0 in this form; getCenterX and getCenterY ignore the stored centre and
// compute from the points.
TqArc::TqArc(int x1, int y1, int x2, int y2, int x3, int y3)
    : threePoint(true),
      points{TqPoint2D(x1, y1), TqPoint2D(x2, y2), TqPoint2D(x3, y3)},
      centerX(0),
      centerY(0),
      radiusX(0),
      radiusY(0),
      startAngle(0.0),
      endAngle(0.0) {}

TqArc::TqArc(int cx, int cy, int rx, int ry, double start, double end)
    : threePoint(false),
      centerX(cx),
      centerY(cy),
      radiusX(rx),
      radiusY(ry),
      startAngle(start),
      endAngle(end) {}

TqArc::~TqArc() = default;

ORVEX_CLASS_IDENTITY(TqArc, TqGraphic)

int TqArc::getCenterX() const {
  if (!threePoint) return centerX;
  const double ax = points[0].getX(), ay = points[0].getY();
  const double bx = points[1].getX(), by = points[1].getY();
  const double cx = points[2].getX(), cy = points[2].getY();
  // Circumcentre formula; d is four times the signed area of the triangle. For (0,0), (4,0),
  // (4,2), d is 16 and ux is 16 * 2 / 16 = 2.
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  // Points on one line, or coinciding, have no circumcentre and would divide by zero. The midpoint
  // of the first and last points stands in: (0,0), (5,0), (10,0) gives 5.
  if (d == 0.0) return static_cast<int>(TqGraphic::round((ax + cx) / 2.0));
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                     (cx * cx + cy * cy) * (ay - by)) / d;
  return static_cast<int>(TqGraphic::round(ux));
}

int TqArc::getCenterY() const {
  if (!threePoint) return centerY;
  const double ax = points[0].getX(), ay = points[0].getY();
  const double bx = points[1].getX(), by = points[1].getY();
  const double cx = points[2].getX(), cy = points[2].getY();
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  if (d == 0.0) return static_cast<int>(TqGraphic::round((ay + cy) / 2.0));
  // Shares d with getCenterX, so both must change together. For (0,0), (4,0), (4,2) this is (16 *
  // -4 + 20 * 4) / 16 = 1.
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                     (cx * cx + cy * cy) * (bx - ax)) / d;
  return static_cast<int>(TqGraphic::round(uy));
}

void TqArc::getArc(TqPoint2D &start, TqPoint2D &middle, TqPoint2D &end, const KxType *&arcColor,
                   const KxLineStyle *&arcStyle, const KxType *&arcWidth) const {
  if (threePoint) {
    start = points[0];
    middle = points[1];
    end = points[2];
  } else {
    // The radii scale cosine and sine separately, so unequal radii give an ellipse. Centre
    // (100,50), radii 20 and 10, angles 0 to 180 give (120,50), (100,60) and (80,50).
    auto at = [this](double degrees, TqPoint2D &point) {
      const double radians = degrees * kPi / 180.0;
      point.set(centerX + static_cast<int>(TqGraphic::round(radiusX * std::cos(radians))),
                centerY + static_cast<int>(TqGraphic::round(radiusY * std::sin(radians))));
    };
    at(startAngle, start);
    at((startAngle + endAngle) / 2.0, middle);
    at(endAngle, end);
  }
  arcColor = getColor();
  arcStyle = getLineStyle();
  arcWidth = getLineWidth();
}

// The pointer leads into the arc itself, so it must not outlive the arc. An index outside 0 to 2
// gives null here and is ignored by setPoint.
const TqPoint2D *TqArc::getPoint(int index) const {
  return index >= 0 && index < 3 ? &points[index] : nullptr;
}

void TqArc::setPoint(int index, int x, int y) {
  if (index >= 0 && index < 3) points[index].set(x, y);
}

void TqArc::setCenter(int x, int y) {
  centerX = x;
  centerY = y;
}

void TqArc::setRadii(int rx, int ry) {
  radiusX = rx;
  radiusY = ry;
}

KxStatus *TqArc::accept(TqDbObjectVisitor *visitor) { return visitor->visitTqArc(this); }
