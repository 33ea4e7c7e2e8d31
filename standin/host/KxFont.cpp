/*
 * Represents a font by its name alone, on which copying, cloning and equality all rest.
 */
#include "KxFont.h"

KxFont::KxFont(const char *name) : fontName(name) {}

KxFont::KxFont(const KxFont &other) : KxObject(other), fontName(other.fontName) {}

KxFont &KxFont::operator=(const KxFont &other) {
  // Only the name is taken over; the KxObject part stays as it was.
  fontName = other.fontName;
  return *this;
}

KxFont::~KxFont() = default;

KxString *KxFont::getClassName() const {
  static KxString name("KxFont");
  return &name;
}

bool KxFont::isKindOf(const char *className) const {
  return KxFont::getClassName()->equals(className) || KxObject::isKindOf(className);
}

bool KxFont::isEqual(const KxObject *other) const {
  if (other == this) return true;
  // The kind must be checked before the static_cast below, which checks nothing itself.
  if (other == nullptr || !other->isKindOf("KxFont")) return false;
  return fontName == static_cast<const KxFont *>(other)->fontName;
}

KxObject *KxFont::clone() const { return new KxFont(*this); }
