// The host's port-name rules: a base name with an optional range (D<0..7>), and low-asserted
// names, which the host writes with a suffix (RESET_N).
#pragma once

#include "KxString.h"
#include "TqDomain.h"

class HOST_API TqStrategyPort {
 public:
  // base = the part of name before the first "<" (all of it without one). When the name ends with
  // a range "<a>" or "<a..b>", first and last receive its ends (a single index gives a == b),
  // range the text between the brackets. Returns true for a range a..b (a bus); outputs may be
  // null.
  static bool parsePortName(const KxString &name, KxString &base, KxString *range = nullptr,
                            int *first = nullptr, int *last = nullptr);
  // The low-assertion suffix, "_N".
  static const char *getVelmarWriteAssertionStr();
  // Rewrites the low-assertion marks the host accepts on input (a leading "~" or "!") as the
  // suffix, for names passed from one domain to another; same domains change nothing. Returns
  // true when name changed. A null name is ignored.
  static bool normalizeForAssertion(Domain from, Domain to, KxString *name);
  // True for a name that ends with the suffix or starts with "~" or "!".
  static bool isLowAsserted(const KxString *name);
};
