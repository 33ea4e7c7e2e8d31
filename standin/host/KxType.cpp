/*
 * Maps domains to type ids, with a default for domains that have none. The ids live in a union:
 * nothing for no entry, one inline pair for a single domain, and an owned map beyond that. held
 * says which member is valid, so the two must change together.
 */
#include "KxType.h"

#include "KxString.h"

KxType::KxType(int id) : defaultId(id), held(Held::None), ids{{0, 0}} {}

KxType::KxType(const KxType &other)
    : KxObject(other), defaultId(other.defaultId), held(other.held), ids(other.ids) {
  // The initialiser copied the map's pointer; this object needs its own map, or both destructors
  // would delete the same one.
  if (held == Held::Many) ids.many = new std::map<int, int>(*other.ids.many);
}

KxType &KxType::operator=(const KxType &other) {
  if (this == &other) return *this;
  KxObject::operator=(other);
  // Copied before release(), so a failed allocation leaves this object unchanged.
  std::map<int, int> *copied =
      other.held == Held::Many ? new std::map<int, int>(*other.ids.many) : nullptr;
  release();
  defaultId = other.defaultId;
  held = other.held;
  ids = other.ids;
  if (copied != nullptr) ids.many = copied;
  return *this;
}

KxType::~KxType() { release(); }

void KxType::release() {
  if (held == Held::Many) delete ids.many;
  // Back to no entry, so a second call deletes nothing; defaultId is untouched.
  held = Held::None;
  ids.one = {0, 0};
}

// With default 7 and id 20 set for domain 1, domain 1 gives 20 and domain 2 gives 7. hasTypeId()
// tells a stored id from the default.
int KxType::getTypeId(int domain) const {
  switch (held) {
    case Held::None:
      return defaultId;
    case Held::One:
      return domain == ids.one.domain ? ids.one.id : defaultId;
    case Held::Many: {
      const auto found = ids.many->find(domain);
      return found == ids.many->end() ? defaultId : found->second;
    }
  }
  return defaultId;
}

void KxType::setTypeId(int domain, int id) {
  if (held == Held::None || (held == Held::One && domain == ids.one.domain)) {
    held = Held::One;
    ids.one = {domain, id};
  } else if (held == Held::One) {
    // The map is built before ids.many is written, because the inline pair it reads shares that
    // storage. Id 20 for domain 1 followed by 30 for domain 2 ends as a map of both.
    auto *many = new std::map<int, int>{{ids.one.domain, ids.one.id}, {domain, id}};
    held = Held::Many;
    ids.many = many;
  } else {
    (*ids.many)[domain] = id;
  }
}

bool KxType::hasTypeId(int domain) const {
  switch (held) {
    case Held::None:
      return false;
    case Held::One:
      return domain == ids.one.domain;
    case Held::Many:
      return ids.many->count(domain) != 0;
  }
  return false;
}

std::map<int, int> KxType::allIds() const {
  switch (held) {
    case Held::None:
      return {};
    case Held::One:
      return {{ids.one.domain, ids.one.id}};
    case Held::Many:
      return *ids.many;
  }
  return {};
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
  // Requires the same class name rather than a kind, so a base and a derived object differ
  // whichever side asks.
  if (other == nullptr || !other->getClassName()->equals(getClassName()->c_str())) return false;
  const KxType *that = static_cast<const KxType *>(other);
  // Compares the ids as maps, so it does not matter how either side stores them.
  return defaultId == that->defaultId && allIds() == that->allIds();
}

KxObject *KxType::clone() const { return new KxType(*this); }

KxString *KxType::toString(KxString &out) const {
  out.format("%s %d", getClassName()->c_str(), defaultId);
  // The map is ordered by domain, so the text does not depend on the order of setting: "KxType 7
  // 1:20 2:30".
  for (const auto &entry : allIds()) out.appendFormat(" %d:%d", entry.first, entry.second);
  return &out;
}
