/*
 * An integer coordinate pair that compares by value, clones itself through the KxObject interface
 * and prints as "(3, -4)" for x 3 and y -4.
 */
#include "TqPoint2D.h"

#include "TqClassIdentity.h"

TqPoint2D::~TqPoint2D() = default;

ORVEX_CLASS_IDENTITY(TqPoint2D, KxObject)

bool TqPoint2D::isEqual(const KxObject *other) const {
  if (other == nullptr || !other->isKindOf("TqPoint2D")) return false;
  const auto *point = static_cast<const TqPoint2D *>(other);
  return point->x == x && point->y == y;
}

KxObject *TqPoint2D::clone() const { return new TqPoint2D(*this); }

KxString *TqPoint2D::toString(KxString &out) const {
  out.format("(%d, %d)", x, y);
  return &out;
}
