// Helpers shared by the readers and writers: the file names of the vendor libraries, and the
// host's names of vendor names.
#pragma once

#include "KxObject.h"
#include "KxString.h"
#include "OrvexExport.h"

class ORVEX_API OrvexUtils : public KxObject {
 public:
  OrvexUtils();
  OrvexUtils(const OrvexUtils &other);
  OrvexUtils &operator=(const OrvexUtils &other);
  ~OrvexUtils() override;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

  // result = baseName + version + ".dll" with the version of the configuration node
  // "KOBA_CONFIG/MENTOR/VERSION" ("8_9" without one), or baseName + ".dll". Returns &result.
  static KxString *getDllName(const KxString &baseName, KxString &result, bool withVersion);

  // The host name the import gives a vendor name, for callers outside the library that compare
  // in the host's terms: a symbol pin's "PIN" value, the port of a map file's PIN line, the
  // signal of a POWER or NC line.
  static KxString getHostPinName(const KxString &vendorName);
  static KxString getHostMapPortName(const KxString &vendorName);
  static KxString getHostSignalName(const KxString &vendorName);

  // The vendor property names the translation itself uses, for callers outside the library that
  // read or compare components: the vendor name of a host symbol ("KTR_MENTOR_SYM_NAME"), the
  // import's move to the host origin, the host pin type on vendor pins, a vendor pin's name
  // ("PIN") and type ("PINTYPE").
  static const char *getSymbolNameProperty();
  static const char *getMoveXProperty();
  static const char *getMoveYProperty();
  static const char *getPortTypeProperty();
  static const char *getPinNameProperty();
  static const char *getPinTypeProperty();
};
