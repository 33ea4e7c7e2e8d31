/*
 * Implements the element-vector operations shared by the indexed containers; the caller says
 * whether it owns the elements.
 */
#include "KxObjectVector.h"

#include <cstddef>

#include "KxObject.h"

KxObject *KxObjectVector::at(const Elements &elements, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
  return elements[static_cast<std::size_t>(index)];
}

void KxObjectVector::deleteAll(const Elements &elements) {
  // The vector keeps its now dangling pointers, so the caller must discard them, as clear() does.
  for (KxObject *element : elements) delete element;
}

bool KxObjectVector::clear(Elements &elements, bool owns) {
  if (elements.empty()) return false;
  Elements old;
  old.swap(elements);
  if (owns) deleteAll(old);
  return true;
}

bool KxObjectVector::equal(const Elements &a, const Elements &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const KxObject *x = a[i];
    const KxObject *y = b[i];
    // Identical pointers, two nulls included, match without a call, so isEqual is reached only
    // with two real objects.
    if (x == y) continue;
    if (x == nullptr || y == nullptr || !x->isEqual(y)) return false;
  }
  return true;
}

void KxObjectVector::copy(const Elements &from, Elements &to, bool deep) {
  // Appends after what is already there. A deep copy holds null wherever an element's clone()
  // returns null, so the slots still line up.
  to.reserve(to.size() + from.size());
  for (KxObject *element : from)
    to.push_back(deep && element != nullptr ? element->clone() : element);
}
