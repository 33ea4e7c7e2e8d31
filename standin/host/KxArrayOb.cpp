#include "KxArrayOb.h"

#include "KxString.h"

KxArrayOb::KxArrayOb(bool ownsElements, bool cloneElements, bool notifies, int initialSize)
    : owns(ownsElements), cloneOnCopy(cloneElements), notifyOnChange(notifies) {
  if (initialSize > 0) elements.reserve(static_cast<size_t>(initialSize));
}

KxArrayOb::~KxArrayOb() {
  if (owns)
    for (KxObject *element : elements) delete element;
}

void KxArrayOb::changed() {
  if (notifyOnChange) notifyObservers(0);
}

bool KxArrayOb::setAt(int index, KxObject *element) {
  if (index < 0) return false;
  size_t slot = static_cast<size_t>(index);
  if (slot >= elements.size()) elements.resize(slot + 1, nullptr);
  KxObject *old = elements[slot];
  elements[slot] = element;
  if (owns && old != element) delete old;
  changed();
  return true;
}

KxObject *KxArrayOb::getAt(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return elements[static_cast<size_t>(index)];
}

int KxArrayOb::add(KxObject *element) {
  elements.push_back(element);
  changed();
  return size() - 1;
}

KxObject *KxArrayOb::detachAt(int index) {
  if (index < 0 || index >= size()) return nullptr;
  KxObject *element = elements[static_cast<size_t>(index)];
  elements[static_cast<size_t>(index)] = nullptr;
  changed();
  return element;
}

void KxArrayOb::clear() {
  if (elements.empty()) return;
  std::vector<KxObject *> old;
  old.swap(elements);
  if (owns)
    for (KxObject *element : old) delete element;
  changed();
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
  const KxArrayOb *that = static_cast<const KxArrayOb *>(other);
  if (that->size() != size()) return false;
  for (int i = 0; i < size(); ++i) {
    const KxObject *a = getAt(i);
    const KxObject *b = that->getAt(i);
    if (a == b) continue;
    if (a == nullptr || b == nullptr || !a->isEqual(b)) return false;
  }
  return true;
}

KxObject *KxArrayOb::clone() const {
  bool deep = owns || cloneOnCopy;
  KxArrayOb *copy = new KxArrayOb(deep, cloneOnCopy, notifyOnChange, size());
  for (KxObject *element : elements)
    copy->elements.push_back(deep && element != nullptr ? element->clone() : element);
  return copy;
}
