/*
 * Keeps an ordered list of object pointers in which insertion and removal shift the later
 * elements. Lookup comes in two forms, find by equality and indexOf by identity, and remove builds
 * on the second, passing through removeAt and detachAt. The ownership flag decides whether removed
 * and remaining elements are deleted.
 */
#include "KxListOb.h"

#include "KxObjectVector.h"
#include "KxString.h"

KxListOb::KxListOb(bool ownsElements, bool cloneElements, bool notifies)
    : owns(ownsElements), cloneOnCopy(cloneElements), notifyOnChange(notifies) {}

KxListOb::~KxListOb() {
  if (owns) KxObjectVector::deleteAll(elements);
}

void KxListOb::changed() {
  if (notifyOnChange) notifyObservers(0);
}

int KxListOb::add(KxObject *element) {
  elements.push_back(element);
  changed();
  return size() - 1;
}

int KxListOb::insertAt(int index, KxObject *element) {
  if (index < 0) index = 0;
  // An index out of range is moved to the nearest end: in a list of 4, -3 becomes 0 and 10 becomes
  // 4, which appends. The index actually used is returned.
  if (index > size()) index = size();
  elements.insert(elements.begin() + index, element);
  changed();
  return index;
}

KxObject *KxListOb::at(int index) const { return KxObjectVector::at(elements, index); }

KxObject *KxListOb::find(const KxObject *element, int *position) const {
  for (int i = 0; i < size(); ++i) {
    KxObject *candidate = elements[static_cast<size_t>(i)];
    // isEqual needs an object on both sides, so nulls are compared as pointers and null matches
    // only null.
    if (candidate == nullptr || element == nullptr) {
      if (candidate != element) continue;
    } else if (!candidate->isEqual(element)) {
      continue;
    }
    // Searching for null returns null whether or not it is found; only the position, -1 for a
    // miss, tells which.
    if (position != nullptr) *position = i;
    return candidate;
  }
  if (position != nullptr) *position = -1;
  return nullptr;
}

int KxListOb::indexOf(const KxObject *element) const {
  for (int i = 0; i < size(); ++i)
    if (elements[static_cast<size_t>(i)] == element) return i;
  return -1;
}

KxObject *KxListOb::detachAt(int index) {
  if (index < 0 || index >= size()) return nullptr;
  KxObject *element = elements[static_cast<size_t>(index)];
  elements.erase(elements.begin() + index);
  changed();
  return element;
}

bool KxListOb::removeAt(int index) {
  if (index < 0 || index >= size()) return false;
  // detachAt notifies observers before the element is deleted below, so it is still alive while
  // they run.
  KxObject *element = detachAt(index);
  if (owns) delete element;
  return true;
}

// A missing element gives index -1, which removeAt refuses with false.
bool KxListOb::remove(KxObject *element) { return removeAt(indexOf(element)); }

void KxListOb::clear() {
  if (KxObjectVector::clear(elements, owns)) changed();
}

KxString *KxListOb::getClassName() const {
  static KxString name("KxListOb");
  return &name;
}

bool KxListOb::isKindOf(const char *className) const {
  return KxListOb::getClassName()->equals(className) || KxObject::isKindOf(className);
}

bool KxListOb::isEqual(const KxObject *other) const {
  if (other == this) return true;
  // A KxListString passes this test as well, so the two kinds of list are compared by their
  // elements.
  if (other == nullptr || !other->isKindOf("KxListOb")) return false;
  return KxObjectVector::equal(elements, static_cast<const KxListOb *>(other)->elements);
}

KxObject *KxListOb::clone() const {
  // A copy made deep also owns its elements, even where this list only has cloneOnCopy set.
  bool deep = owns || cloneOnCopy;
  KxListOb *copy = new KxListOb(deep, cloneOnCopy, notifyOnChange);
  KxObjectVector::copy(elements, copy->elements, deep);
  return copy;
}

KxString *KxListOb::toString(KxString &out) const {
  out = "(";
  for (int i = 0; i < size(); ++i) {
    if (i > 0) out.append(", ");
    KxString item;
    // A null element leaves its place empty, as in "(a, , c)"; an empty list gives "()".
    if (at(i) != nullptr) at(i)->toString(item);
    out.append(item);
  }
  out.append(')');
  return &out;
}
