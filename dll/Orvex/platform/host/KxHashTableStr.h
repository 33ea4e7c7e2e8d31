// A hash table from text keys (case-sensitive) to host objects. The size given at construction is
// a hint: the table grows as entries are added. An owning table deletes the values it replaces,
// removes or holds at its destruction.
#pragma once

#include <string>
#include <unordered_map>

#include "KxObject.h"

class KxListString;

class HOST_API KxHashTableStr : public KxObject {
 public:
  // ownsValues: the table deletes its values. cloneValues: clone() copies the values (owning
  // tables always do). notifies: every change calls notifyObservers.
  explicit KxHashTableStr(bool ownsValues = false, bool cloneValues = false, bool notifies = false,
                          int sizeHint = 64);
  ~KxHashTableStr() override;
  KxHashTableStr(const KxHashTableStr &) = delete;
  KxHashTableStr &operator=(const KxHashTableStr &) = delete;

  // Stores value under key, replacing (and when owning, deleting) a different earlier value.
  // Returns true when the key is new. A null key is refused: false, and value is not taken.
  bool insertKey(const char *key, KxObject *value);
  bool insert(const char *key, KxObject *value) { return insertKey(key, value); }
  // The value under key, or null.
  KxObject *getKey(const char *key) const;
  KxObject *get(const char *key) const { return getKey(key); }
  bool contains(const char *key) const;
  // Removes (and when owning, deletes) the value under key; false when there is none.
  bool remove(const char *key);
  // Takes the value under key out without deleting it; null when there is none.
  KxObject *detach(const char *key);
  void clear();
  int size() const { return static_cast<int>(entries.size()); }
  bool isEmpty() const { return entries.empty(); }
  // Appends every key to keys, in byte order; returns how many.
  int getKeys(KxListString &keys) const;
  // Number of chains now in use; grows with the table.
  int getBucketCount() const { return static_cast<int>(entries.bucket_count()); }

  bool ownsValues() const { return owns; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;

 private:
  void changed();

  std::unordered_map<std::string, KxObject *> entries;
  bool owns;
  bool cloneOnCopy;
  bool notifyOnChange;
};
