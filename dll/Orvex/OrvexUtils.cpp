#include "OrvexUtils.h"

#include "ClassIdentity.h"
#include "KxConfig.h"
#include "KxObjFind.h"
#include "KxStatus.h"
#include "OrvexRules.h"

OrvexUtils::OrvexUtils() = default;

OrvexUtils::OrvexUtils(const OrvexUtils &other) = default;

OrvexUtils &OrvexUtils::operator=(const OrvexUtils &other) = default;

OrvexUtils::~OrvexUtils() = default;

ORVEX_CLASS_IDENTITY(OrvexUtils, KxObject)

KxString *OrvexUtils::getDllName(const KxString &baseName, KxString &result, bool withVersion) {
  const char *const extension = "dll";
  // Built apart from result, which may be baseName itself.
  KxString name;
  // The configuration is not read on this path: the base name abc simply gives abc.dll.
  if (!withVersion) {
    name.format("%s.%s", baseName.c_str(), extension);
    result = name;
    return &result;
  }
  KxConfig *node = nullptr;
  KxStatus scratch;  // a missing node is not a failure here
  KxObjFind finder(nullptr);
  finder.getObj("KOBA_CONFIG/MENTOR/VERSION", node, &scratch, false);
  // Without a configured node, abc gives abc8_9.dll; otherwise the node's value takes the place of
  // 8_9.
  const char *version = node != nullptr ? node->getValue().c_str() : "8_9";
  name.format("%s%s.%s", baseName.c_str(), version, extension);
  result = name;
  return &result;
}

KxString OrvexUtils::getHostPinName(const KxString &vendorName) {
  return OrvexRules::hostPinName(vendorName);
}

KxString OrvexUtils::getHostMapPortName(const KxString &vendorName) {
  return OrvexRules::hostMapPortName(vendorName);
}

KxString OrvexUtils::getHostSignalName(const KxString &vendorName) {
  return OrvexRules::hostSignalName(vendorName);
}

const char *OrvexUtils::getSymbolNameProperty() { return OrvexRules::SymbolNameProperty; }
const char *OrvexUtils::getMoveXProperty() { return OrvexRules::MoveXProperty; }
const char *OrvexUtils::getMoveYProperty() { return OrvexRules::MoveYProperty; }
const char *OrvexUtils::getPortTypeProperty() { return OrvexRules::PortTypeProperty; }
const char *OrvexUtils::getPinNameProperty() { return OrvexRules::PinNameProperty; }
const char *OrvexUtils::getPinTypeProperty() { return OrvexRules::PinTypeProperty; }
