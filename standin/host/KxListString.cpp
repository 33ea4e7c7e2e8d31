/*
 * Specialises KxListOb for strings: texts are wrapped in KxString objects that the list owns, and
 * are looked up by content.
 */
#include "KxListString.h"

// The list owns and clones its elements but does not notify observers.
KxListString::KxListString() : KxListOb(true, true, false) {}

KxListString::~KxListString() = default;

int KxListString::addString(const char *text) { return add(new KxString(text)); }

KxString *KxListString::getString(int index) const {
  KxObject *element = at(index);
  // The inherited add() accepts any object, so the kind is checked before the cast.
  if (element == nullptr || !element->isKindOf("KxString")) return nullptr;
  return static_cast<KxString *>(element);
}

int KxListString::findString(const char *text) const {
  for (int i = 0; i < size(); ++i) {
    KxString *each = getString(i);
    if (each != nullptr && each->equals(text)) return i;
  }
  return -1;
}

KxString *KxListString::getClassName() const {
  static KxString name("KxListString");
  return &name;
}

bool KxListString::isKindOf(const char *className) const {
  return KxListString::getClassName()->equals(className) || KxListOb::isKindOf(className);
}

KxObject *KxListString::clone() const {
  // The inherited clone would make a plain KxListOb; a KxListString keeps the kind and owns the
  // clones added below.
  KxListString *copy = new KxListString();
  for (int i = 0; i < size(); ++i) {
    KxObject *element = at(i);
    copy->add(element != nullptr ? element->clone() : nullptr);
  }
  return copy;
}
