/*
 * Maps string keys to object pointers, deleting values on replacement, removal, clearing and
 * destruction only if the table owns them. Changes end in changed(), which tells observers if the
 * table was built to notify, after the map already has its new state.
 */
#include "KxHashTableStr.h"

#include "KxSortedKeys.h"
#include "KxString.h"

KxHashTableStr::KxHashTableStr(bool ownsValues, bool cloneValues, bool notifies, int sizeHint)
    : owns(ownsValues), cloneOnCopy(cloneValues), notifyOnChange(notifies) {
  // The hint only sizes the first allocation; the map rehashes as it fills.
  if (sizeHint > 0) entries.reserve(static_cast<size_t>(sizeHint));
}

KxHashTableStr::~KxHashTableStr() {
  if (owns)
    for (auto &entry : entries) delete entry.second;
}

void KxHashTableStr::changed() {
  if (notifyOnChange) notifyObservers(0);
}

bool KxHashTableStr::insertKey(const char *key, KxObject *value) {
  // False does not always mean failure: a null key stores nothing, but replacing an existing value
  // also returns false. Inserting "a" twice gives true, then false, and the second value is held.
  if (key == nullptr) return false;
  auto found = entries.find(key);
  if (found == entries.end()) {
    entries.emplace(key, value);
    changed();
    return true;
  }
  KxObject *old = found->second;
  found->second = value;
  // Inserting the same pointer again must not delete the value that the table still holds.
  if (owns && old != value) delete old;
  changed();
  return false;
}

KxObject *KxHashTableStr::getKey(const char *key) const {
  if (key == nullptr) return nullptr;
  auto found = entries.find(key);
  // A key stored with a null value looks like a missing key here; contains() tells them apart.
  return found == entries.end() ? nullptr : found->second;
}

bool KxHashTableStr::contains(const char *key) const {
  return key != nullptr && entries.count(key) != 0;
}

bool KxHashTableStr::remove(const char *key) {
  if (key == nullptr) return false;
  auto found = entries.find(key);
  if (found == entries.end()) return false;
  KxObject *old = found->second;
  // The entry leaves the map before its value is deleted, so the map holds no dangling pointer.
  entries.erase(found);
  if (owns) delete old;
  changed();
  return true;
}

KxObject *KxHashTableStr::detach(const char *key) {
  if (key == nullptr) return nullptr;
  auto found = entries.find(key);
  if (found == entries.end()) return nullptr;
  KxObject *value = found->second;
  // Nothing is deleted even if the table owns its values; the caller takes the value over.
  entries.erase(found);
  changed();
  return value;
}

void KxHashTableStr::clear() {
  // Clearing an empty table sends no notice, as nothing changes.
  if (entries.empty()) return;
  if (owns)
    for (auto &entry : entries) delete entry.second;
  entries.clear();
  changed();
}

int KxHashTableStr::getKeys(KxListString &keys) const {
  return KxSortedKeys::append(entries, keys);
}

KxString *KxHashTableStr::getClassName() const {
  static KxString name("KxHashTableStr");
  return &name;
}

bool KxHashTableStr::isKindOf(const char *className) const {
  return KxHashTableStr::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxObject *KxHashTableStr::clone() const {
  // A deep copy owns its clones; otherwise both tables share the same values and the copy deletes
  // none of them.
  bool deep = owns || cloneOnCopy;
  KxHashTableStr *copy =
      new KxHashTableStr(deep, cloneOnCopy, notifyOnChange, static_cast<int>(entries.size()));
  for (const auto &entry : entries)
    copy->entries.emplace(entry.first,
                          deep && entry.second != nullptr ? entry.second->clone() : entry.second);
  return copy;
}
