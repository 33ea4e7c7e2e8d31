// What the host's indexed containers (KxArrayOb, KxListOb) do alike to their element vector:
// owning deletion, emptying, pairwise comparison and copying. Private to the host library.
#pragma once

#include <vector>

class KxObject;

class KxObjectVector {
 public:
  using Elements = std::vector<KxObject *>;

  // The element at index, or null out of range.
  static KxObject *at(const Elements &elements, int index);
  // Deletes every element (null ones too, harmlessly).
  static void deleteAll(const Elements &elements);
  // Empties elements, deleting them when owning; false when there was nothing to remove. The
  // vector is emptied before any delete, so a destructor that looks back finds it empty.
  static bool clear(Elements &elements, bool owns);
  // The same size and, slot by slot, the same object, both null, or isEqual.
  static bool equal(const Elements &a, const Elements &b);
  // Appends the elements of from to to, cloning the non-null ones when deep.
  static void copy(const Elements &from, Elements &to, bool deep);
};
