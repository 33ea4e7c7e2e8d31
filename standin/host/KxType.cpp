#include "KxType.h"

#include "KxString.h"

KxType::KxType(int id) : hasFirst(false), firstDomain(0), firstId(0), defaultId(id) {}

KxType::KxType(const KxType &other)
    : KxObject(other),
      hasFirst(other.hasFirst),
      firstDomain(other.firstDomain),
      firstId(other.firstId),
      defaultId(other.defaultId),
      more(other.more ? std::make_unique<std::map<int, int>>(*other.more) : nullptr) {}

KxType &KxType::operator=(const KxType &other) {
  if (this == &other) return *this;
  KxObject::operator=(other);
  hasFirst = other.hasFirst;
  firstDomain = other.firstDomain;
  firstId = other.firstId;
  more = other.more ? std::make_unique<std::map<int, int>>(*other.more) : nullptr;
  defaultId = other.defaultId;
  return *this;
}

KxType::~KxType() = default;

int KxType::getTypeId(int domain) const {
  if (hasFirst && domain == firstDomain) return firstId;
  if (!more) return defaultId;
  auto found = more->find(domain);
  return found == more->end() ? defaultId : found->second;
}

void KxType::setTypeId(int domain, int id) {
  if (!hasFirst || domain == firstDomain) {
    hasFirst = true;
    firstDomain = domain;
    firstId = id;
  } else {
    if (!more) more = std::make_unique<std::map<int, int>>();
    (*more)[domain] = id;
  }
}

bool KxType::hasTypeId(int domain) const {
  return (hasFirst && domain == firstDomain) || (more && more->count(domain) != 0);
}

std::map<int, int> KxType::allIds() const {
  std::map<int, int> all = more ? *more : std::map<int, int>();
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
