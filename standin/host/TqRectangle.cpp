/*
 * A rectangle kept as two corners in the order x1, y1, x2, y2, stored as given: they are not
 * sorted, so x1 may exceed x2.
 */
#include "TqRectangle.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqRectangle::TqRectangle(int x1, int y1, int x2, int y2) : corners{x1, y1, x2, y2} {}

TqRectangle::~TqRectangle() = default;

ORVEX_CLASS_IDENTITY(TqRectangle, TqGraphic)

void TqRectangle::setCorners(int x1, int y1, int x2, int y2) {
  corners[0] = x1;
  corners[1] = y1;
  corners[2] = x2;
  corners[3] = y2;
}

KxStatus *TqRectangle::accept(TqDbObjectVisitor *visitor) {
  return visitor->visitTqRectangle(this);
}
