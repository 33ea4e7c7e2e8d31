#include "KxType.h"

#include "KxString.h"

KxType::KxType(int id) : defaultId(id) {}

KxType::~KxType() = default;

int KxType::getTypeId(int domain) const {
  auto found = ids.find(domain);
  return found == ids.end() ? defaultId : found->second;
}

void KxType::setTypeId(int domain, int id) { ids[domain] = id; }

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
  return defaultId == that->defaultId && ids == that->ids;
}

KxObject *KxType::clone() const { return new KxType(*this); }

KxString *KxType::toString(KxString &out) const {
  out.format("%s %d", getClassName()->c_str(), defaultId);
  for (const auto &entry : ids) out.appendFormat(" %d:%d", entry.first, entry.second);
  return &out;
}
