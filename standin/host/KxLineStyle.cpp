/*
 * Gives line styles a runtime class name, a kind test that continues in KxType, and cloning
 * through the copy constructor.
 */
#include "KxLineStyle.h"

#include "KxString.h"

KxLineStyle::~KxLineStyle() = default;

KxString *KxLineStyle::getClassName() const {
  static KxString name("KxLineStyle");
  return &name;
}

bool KxLineStyle::isKindOf(const char *className) const {
  return KxLineStyle::getClassName()->equals(className) || KxType::isKindOf(className);
}

KxObject *KxLineStyle::clone() const { return new KxLineStyle(*this); }
