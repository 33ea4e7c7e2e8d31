/*
 * Gives KxType a distinct class name and a matching clone; since KxType compares class names, the
 * two never compare equal.
 */
#include "KxPinType.h"

#include "KxString.h"

KxPinType::~KxPinType() = default;

KxString *KxPinType::getClassName() const {
  static KxString name("KxPinType");
  return &name;
}

bool KxPinType::isKindOf(const char *className) const {
  return KxPinType::getClassName()->equals(className) || KxType::isKindOf(className);
}

KxObject *KxPinType::clone() const { return new KxPinType(*this); }
