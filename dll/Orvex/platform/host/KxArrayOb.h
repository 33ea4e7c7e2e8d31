// An indexed array of host objects that grows to whatever index is set. An owning array deletes
// the elements it replaces, removes or holds at its destruction.
#pragma once

#include <vector>

#include "KxObject.h"

class HOST_API KxArrayOb : public KxObject {
 public:
  // The flags mean what they mean for KxListOb; initialSize preallocates (a hint only).
  explicit KxArrayOb(bool ownsElements = false, bool cloneElements = false, bool notifies = false,
                     int initialSize = 0);
  ~KxArrayOb() override;
  KxArrayOb(const KxArrayOb &) = delete;
  KxArrayOb &operator=(const KxArrayOb &) = delete;

  // Stores element at index, growing the array with null slots as needed. A previous, different
  // element there is deleted when the array owns it. A negative index is refused: false.
  bool setAt(int index, KxObject *element);
  // The element at index, or null (unset or out of range).
  KxObject *getAt(int index) const;
  KxObject *at(int index) const { return getAt(index); }
  // Appends; returns the index.
  int add(KxObject *element);
  // One more than the highest index set (null slots included).
  int size() const { return static_cast<int>(elements.size()); }
  bool isEmpty() const { return elements.empty(); }
  // Takes the element at index out (the slot becomes null) without deleting it.
  KxObject *detachAt(int index);
  void clear();

  bool ownsElements() const { return owns; }
  void setOwnsElements(bool value) { owns = value; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;

 private:
  void changed();

  std::vector<KxObject *> elements;
  bool owns;
  bool cloneOnCopy;
  bool notifyOnChange;
};
