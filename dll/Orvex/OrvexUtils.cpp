#include "OrvexUtils.h"

#include "KxConfig.h"
#include "KxObjFind.h"
#include "KxStatus.h"

OrvexUtils::OrvexUtils() = default;

OrvexUtils::OrvexUtils(const OrvexUtils &other) = default;

OrvexUtils &OrvexUtils::operator=(const OrvexUtils &other) = default;

OrvexUtils::~OrvexUtils() = default;

KxString *OrvexUtils::getClassName() const {
  static KxString *const name = new KxString("OrvexUtils");
  return name;
}

bool OrvexUtils::isKindOf(const char *className) const {
  if (className != nullptr && OrvexUtils::getClassName()->equals(className)) return true;
  return KxObject::isKindOf(className);
}

KxString *OrvexUtils::getDllName(const KxString &baseName, KxString &result, bool withVersion) {
  const char *const extension = "dll";
  // Built apart from result, which may be baseName itself.
  KxString name;
  if (!withVersion) {
    name.format("%s.%s", baseName.c_str(), extension);
    result = name;
    return &result;
  }
  KxConfig *node = nullptr;
  KxStatus scratch;  // a missing node is not a failure here
  KxObjFind finder(nullptr);
  finder.getObj("KOBA_CONFIG/MENTOR/VERSION", node, &scratch, false);
  const char *version = node != nullptr ? node->getValue().c_str() : "8_9";
  name.format("%s%s.%s", baseName.c_str(), version, extension);
  result = name;
  return &result;
}
