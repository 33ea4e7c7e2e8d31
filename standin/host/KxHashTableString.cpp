/*
 * Maps string keys to strings held by value, so there is no ownership to settle and cloning copies
 * the texts. Observers are told after an insertion, a removal or the clearing of a table that was
 * not empty, if the table was built to notify.
 */
#include "KxHashTableString.h"

#include "KxSortedKeys.h"

// The two unnamed flags have no effect; clone() passes false for both.
KxHashTableString::KxHashTableString(bool, bool, bool notifies, int sizeHint)
    : sizeHintGiven(sizeHint), notifyOnChange(notifies) {
  if (sizeHint > 0) entries.reserve(static_cast<size_t>(sizeHint));
}

KxHashTableString::~KxHashTableString() = default;

bool KxHashTableString::insertKey(const char *key, const char *value) {
  if (key == nullptr) return false;
  auto result = entries.insert_or_assign(key, KxString(value));
  if (notifyOnChange) notifyObservers(0);
  // True means a new key; false means a null key or that an existing value was replaced.
  return result.second;
}

const KxString *KxHashTableString::getKey(const char *key) const {
  if (key == nullptr) return nullptr;
  auto found = entries.find(key);
  // The pointer leads into the table, so it must not be used after its entry is removed or the
  // table is cleared.
  return found == entries.end() ? nullptr : &found->second;
}

bool KxHashTableString::contains(const char *key) const {
  return key != nullptr && entries.count(key) != 0;
}

bool KxHashTableString::remove(const char *key) {
  if (key == nullptr || entries.erase(key) == 0) return false;
  if (notifyOnChange) notifyObservers(0);
  return true;
}

void KxHashTableString::clear() {
  if (entries.empty()) return;
  entries.clear();
  if (notifyOnChange) notifyObservers(0);
}

int KxHashTableString::getKeys(KxListString &keys) const {
  return KxSortedKeys::append(entries, keys);
}

KxString *KxHashTableString::getClassName() const {
  static KxString name("KxHashTableString");
  return &name;
}

bool KxHashTableString::isKindOf(const char *className) const {
  return KxHashTableString::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxObject *KxHashTableString::clone() const {
  KxHashTableString *copy = new KxHashTableString(false, false, notifyOnChange, sizeHintGiven);
  // Assigning the map directly bypasses insertKey, so filling the copy sends no notices.
  copy->entries = entries;
  return copy;
}
