// A hash table from text keys (case-sensitive) to texts, both copied in. The size given at
// construction is a hint: the table grows as entries are added.
#pragma once

#include <string>
#include <unordered_map>

#include "KxString.h"

class KxListString;

class HOST_API KxHashTableString : public KxObject {
 public:
  // The flags are kept for symmetry with KxHashTableStr: texts are always copied and owned.
  // notifies: every change calls notifyObservers.
  explicit KxHashTableString(bool ownsValues = false, bool cloneValues = false,
                             bool notifies = false, int sizeHint = 64);
  ~KxHashTableString() override;
  KxHashTableString(const KxHashTableString &) = delete;
  KxHashTableString &operator=(const KxHashTableString &) = delete;

  // Stores a copy of value (null stores empty) under key, replacing an earlier value. Returns
  // true when the key is new; a null key is refused: false.
  bool insertKey(const char *key, const char *value);
  // The text under key, or null; valid until the entry is replaced or removed.
  const KxString *getKey(const char *key) const;
  bool contains(const char *key) const;
  bool remove(const char *key);
  void clear();
  int size() const { return static_cast<int>(entries.size()); }
  bool isEmpty() const { return entries.empty(); }
  int getKeys(KxListString &keys) const;
  int getBucketCount() const { return static_cast<int>(entries.bucket_count()); }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;

 private:
  std::unordered_map<std::string, KxString> entries;
  int sizeHintGiven;
  bool notifyOnChange;
};
