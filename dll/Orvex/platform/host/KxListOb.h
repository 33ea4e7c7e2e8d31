// An ordered list of host objects. An owning list deletes its elements when they are removed
// and when the list is destroyed.
#pragma once

#include <vector>

#include "KxObject.h"

class HOST_API KxListOb : public KxObject {
 public:
  // ownsElements: the list deletes its elements. cloneElements: clone() copies the elements
  // (owning lists always do). notifies: every change calls notifyObservers.
  explicit KxListOb(bool ownsElements = false, bool cloneElements = false, bool notifies = false);
  ~KxListOb() override;
  KxListOb(const KxListOb &) = delete;
  KxListOb &operator=(const KxListOb &) = delete;

  // Appends element (null is stored as null); returns its index.
  int add(KxObject *element);
  // Inserts before index; an index past the end appends. Returns the index used.
  int insertAt(int index, KxObject *element);
  int size() const { return static_cast<int>(elements.size()); }
  bool isEmpty() const { return elements.empty(); }
  // The element at index, or null out of range.
  KxObject *at(int index) const;
  KxObject *getAt(int index) const { return at(index); }
  // The first element equal to element (element->isEqual), or null. With position, it receives
  // the index, or -1.
  KxObject *find(const KxObject *element, int *position = nullptr) const;
  // Index of this very object, or -1.
  int indexOf(const KxObject *element) const;
  // Takes the element at index out of the list without deleting it; null out of range.
  KxObject *detachAt(int index);
  // Removes (and when owning, deletes) the element at index; false out of range.
  bool removeAt(int index);
  // Removes (and when owning, deletes) this very object; false when it is not in the list.
  bool remove(KxObject *element);
  // Removes every element (deleting them when owning).
  void clear();

  bool ownsElements() const { return owns; }
  void setOwnsElements(bool value) { owns = value; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  // The same size and pairwise equal elements.
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;
  KxString *toString(KxString &out) const override;

 private:
  void changed();

  std::vector<KxObject *> elements;
  bool owns;
  bool cloneOnCopy;
  bool notifyOnChange;
};
