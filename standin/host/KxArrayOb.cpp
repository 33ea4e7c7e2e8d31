/*
 * Keeps an indexed array of object pointers that may hold null slots and grows when a slot past
 * its end is set. The ownership flag decides whether replaced and remaining elements are deleted,
 * and every change goes through changed(), which tells observers only if the array was built to
 * notify.
 */
#include "KxArrayOb.h"

#include "KxObjectVector.h"
#include "KxString.h"

KxArrayOb::KxArrayOb(bool ownsElements, bool cloneElements, bool notifies, int initialSize)
    : owns(ownsElements), cloneOnCopy(cloneElements), notifyOnChange(notifies) {
  if (initialSize > 0) elements.reserve(static_cast<size_t>(initialSize));
}

KxArrayOb::~KxArrayOb() {
  if (owns) KxObjectVector::deleteAll(elements);
}

void KxArrayOb::changed() {
  if (notifyOnChange) notifyObservers(0);
}

bool KxArrayOb::setAt(int index, KxObject *element) {
  if (index < 0) return false;
  size_t slot = static_cast<size_t>(index);
  // Setting index 5 in an array of size 2 grows it to 6 and leaves slots 2 to 4 null.
  if (slot >= elements.size()) elements.resize(slot + 1, nullptr);
  KxObject *old = elements[slot];
  elements[slot] = element;
  // Storing the pointer that is already there must not delete it, as the slot still refers to it.
  if (owns && old != element) delete old;
  changed();
  return true;
}

KxObject *KxArrayOb::getAt(int index) const { return KxObjectVector::at(elements, index); }

int KxArrayOb::add(KxObject *element) {
  elements.push_back(element);
  changed();
  return size() - 1;
}

KxObject *KxArrayOb::detachAt(int index) {
  if (index < 0 || index >= size()) return nullptr;
  KxObject *element = elements[static_cast<size_t>(index)];
  // The slot stays as null, so later indexes keep their meaning; the element is now the caller's
  // to delete.
  elements[static_cast<size_t>(index)] = nullptr;
  changed();
  return element;
}

void KxArrayOb::clear() {
  if (KxObjectVector::clear(elements, owns)) changed();
}

KxString *KxArrayOb::getClassName() const {
  static KxString name("KxArrayOb");
  return &name;
}

bool KxArrayOb::isKindOf(const char *className) const {
  return KxArrayOb::getClassName()->equals(className) || KxObject::isKindOf(className);
}

bool KxArrayOb::isEqual(const KxObject *other) const {
  if (other == this) return true;
  if (other == nullptr || !other->isKindOf("KxArrayOb")) return false;
  return KxObjectVector::equal(elements, static_cast<const KxArrayOb *>(other)->elements);
}

KxObject *KxArrayOb::clone() const {
  bool deep = owns || cloneOnCopy;
  KxArrayOb *copy = new KxArrayOb(deep, cloneOnCopy, notifyOnChange, size());
  KxObjectVector::copy(elements, copy->elements, deep);
  return copy;
}
