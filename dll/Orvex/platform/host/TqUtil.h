// The host's pin-type and pin-name settings: the pin-type ids and names, translation tables
// between vendor texts and host pin types, the no-connect signal and the host pin-name form.
#pragma once

#include "KxString.h"
#include "TqDomain.h"

class KxStatus;

class HOST_API TqUtil {
 public:
  // Pin-type ids of domain 0.
  enum PinTypeId {
    PinUnspec = 0, PinInput = 1, PinOutput = 2, PinBidir = 3, PinOC = 4, PinOCBidir = 5,
    PinOE = 6, PinOEBidir = 7, PinTS = 8, PinTSBidir = 9, PinPower = 10, PinGround = 11,
    PinNC = 12, PinAnalog = 13, PinPassive = 14, PinTypeCount = 15
  };

  // out = the host pin-type name that table gives for in; "UNSPEC" for a text or a table it does
  // not know (then false). caseSensitive false matches in ignoring case.
  static bool getTranslatedPinType(const char *table, const KxString &in, KxString &out,
                                   bool caseSensitive);
  // Adds or replaces an entry of a translation table (the table is made when new).
  static void setTranslatedPinType(const char *table, const char *in, const char *out);
  // The id of a pin-type name (ignoring case) or of a decimal id 0 to 14; for an unknown text 0
  // when unknownIsUnspec, else -1. Every domain uses the host's names.
  static int getPinTypeFromText(const KxString &text, Domain domain, bool unknownIsUnspec);
  // The name of a pin-type id; false and "UNSPEC" outside 0 to 14.
  static bool getPinTypeText(int id, KxString &out);
  // The pin type a global signal implies: no connect for the no-connect signal, ground when the
  // name says so (GND, VSS, GROUND, and names containing GND), else power.
  static int getGlobalPinType(const KxString &signal);
  // The host's no-connect signal name ("$NC"); returns out.
  static KxString &getNCPinInternalName(KxString &out);
  // out = in in the host's pin-name form: blanks trimmed, "[" and "(" as "<", "]" and ")" as
  // ">", ":" as "..", "*" as "_STAR_". in and out may be the same string. status may be null.
  static void formatPinNameToDM(const KxString &in, KxString &out, KxStatus *status);
};
