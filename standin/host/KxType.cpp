#include "KxType.h"

#include "KxString.h"

KxType::KxType(int id) : hasFirst(false), firstDomain(0), firstId(0), defaultId(id) {}

KxType::~KxType() = default;

int KxType::getTypeId(int domain) const {
  if (hasFirst && domain == firstDomain) return firstId;
  auto found = ids.find(domain);
  return found == ids.end() ? defaultId : found->second;
}

void KxType::setTypeId(int domain, int id) {
  if (!hasFirst || domain == firstDomain) {
    hasFirst = true;
    firstDomain = domain;
    firstId = id;
  } else {
    ids[domain] = id;
  }
}

bool KxType::hasTypeId(int domain) const {
  return (hasFirst && domain == firstDomain) || ids.count(domain) != 0;
}

std::map<int, int> KxType::allIds() const {
  std::map<int, int> all = ids;
  if (hasFirst) all[firstDomain] = firstId;
  return all;
}

KxString *KxType::getClassName() const {
  static KxString name("KxType");
  return &name;
}

bool KxType::isKindOf(const char *className) const {
  return KxType::getClassName()->equals(className) || KxObject::isKindOf(className);
}

bool KxType::isEqual(const KxObject *other) const {
  if (other == this) return true;
  if (other == nullptr || !other->getClassName()->equals(getClassName()->c_str())) return false;
  const KxType *that = static_cast<const KxType *>(other);
  return defaultId == that->defaultId && allIds() == that->allIds();
}

KxObject *KxType::clone() const { return new KxType(*this); }

KxString *KxType::toString(KxString &out) const {
  out.format("%s %d", getClassName()->c_str(), defaultId);
  for (const auto &entry : allIds()) out.appendFormat(" %d:%d", entry.first, entry.second);
  return &out;
}
