/*
 * An integer coordinate pair with value equality, cloning and a text form.
 */
#include "KxPoint.h"

#include "KxString.h"

KxPoint::~KxPoint() = default;

KxString *KxPoint::getClassName() const {
  static KxString name("KxPoint");
  return &name;
}

bool KxPoint::isEqual(const KxObject *other) const {
  if (other == this) return true;
  // The kind test makes the cast below valid; it also lets an object of a derived class equal a
  // plain point with the same coordinates.
  if (other == nullptr || !other->isKindOf("KxPoint")) return false;
  const KxPoint *that = static_cast<const KxPoint *>(other);
  return x == that->x && y == that->y;
}

bool KxPoint::isKindOf(const char *className) const {
  return KxPoint::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxObject *KxPoint::clone() const { return new KxPoint(*this); }

KxString *KxPoint::toString(KxString &out) const {
  // Replaces what out held, for example with "(3, -4)".
  out.format("(%d, %d)", x, y);
  return &out;
}
