/*
 * Holds two texts as one object that compares, clones and prints by value.
 */
#include "KxStringPair.h"

KxStringPair::KxStringPair() = default;

KxStringPair::KxStringPair(const char *name, const char *value) : first(name), second(value) {}

KxStringPair::KxStringPair(const KxStringPair &other)
    : KxObject(other), first(other.first), second(other.second) {}

// Skips the base assignment, which would change nothing: observers and locks stay with the target.
KxStringPair &KxStringPair::operator=(const KxStringPair &other) {
  first = other.first;
  second = other.second;
  return *this;
}

KxStringPair::~KxStringPair() = default;

KxString *KxStringPair::getClassName() const {
  static KxString name("KxStringPair");
  return &name;
}

bool KxStringPair::isEqual(const KxObject *other) const {
  if (other == this) return true;
  if (other == nullptr || !other->isKindOf("KxStringPair")) return false;
  const KxStringPair *that = static_cast<const KxStringPair *>(other);
  // Both halves must match, and case counts.
  return first == that->first && second == that->second;
}

bool KxStringPair::isKindOf(const char *className) const {
  return KxStringPair::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxObject *KxStringPair::clone() const { return new KxStringPair(*this); }

KxString *KxStringPair::toString(KxString &out) const {
  // Gives "a=1" for the pair a and 1. Nothing is escaped, so a name that contains '=' cannot be
  // split back reliably.
  out.format("%s=%s", first.c_str(), second.c_str());
  return &out;
}
