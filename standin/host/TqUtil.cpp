/*
 * Translates pin types between host names, numeric ids and vendor words, guesses a pin type from a
 * signal name, and rewrites vendor pin names in host notation. One array of names, indexed by id,
 * serves both text-to-id and id-to-text. Vendor words go through named tables that live as long as
 * the process: setTranslatedPinType adds to them and getTranslatedPinType sees the additions at
 * once.
 */
#include "TqUtil.h"

#include <cctype>
#include <map>
#include <string>

#include "TqStrategyPort.h"

namespace {
// The position is the pin-type id, so the order must follow the enum. A name left out at the end
// would leave a null pointer there.
const char *const kPinTypeNames[TqUtil::PinTypeCount] = {
    "UNSPEC", "INPUT", "OUTPUT", "BIDIR", "OC",    "OC_BIDIR", "OE",     "OE_BIDIR",
    "TS",     "TS_BIDIR", "POWER", "GROUND", "NC", "ANALOG",   "PASSIVE"};

// The host's no-connect signal: "$" cannot start a user's signal name in the host.
const char *const kNoConnectSignal = "$NC";

std::string upper(const char *text) {
  std::string out = text != nullptr ? text : "";
  // toupper is undefined for negative values, which a plain char above 127 may have, hence the
  // cast.
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Translation tables by name: vendor text (upper case) to host pin-type name.
std::map<std::string, std::map<std::string, std::string>> &tables() {
  static std::map<std::string, std::map<std::string, std::string>> all = {
      {"MentorPinType", {{"IN", "INPUT"}, {"OUT", "OUTPUT"}, {"IXO", "BIDIR"}}}};
  return all;
}
}  // namespace

bool TqUtil::getTranslatedPinType(const char *table, const KxString &in, KxString &out,
                                  bool caseSensitive) {
  auto found = tables().find(table != nullptr ? table : "");
  if (found != tables().end()) {
    for (const auto &entry : found->second) {
      // Keys are held in upper case, so a case-sensitive lookup finds "OUT" but not "out".
      const bool match = caseSensitive ? in.equals(entry.first.c_str())
                                       : in.equalsNoCase(entry.first.c_str());
      if (match) {
        out = entry.second.c_str();
        return true;
      }
    }
  }
  // A miss still overwrites out, so the caller gets a valid host name along with the false.
  out = kPinTypeNames[PinUnspec];
  return false;
}

void TqUtil::setTranslatedPinType(const char *table, const char *in, const char *out) {
  if (table == nullptr || in == nullptr) return;
  // Creates the table if it is new and replaces an entry of the same name. A null out is stored as
  // empty text.
  tables()[table][upper(in)] = out != nullptr ? out : "";
}

// Names are tried before numbers: " input " gives 1, and "12" gives 12, the position of NC.
int TqUtil::getPinTypeFromText(const KxString &text, Domain domain, bool unknownIsUnspec) {
  KxString name(text);
  name.trim();
  for (int id = 0; id < PinTypeCount; ++id) {
    if (name.equalsNoCase(kPinTypeNames[id])) return id;
  }
  if (!name.isEmpty()) {
    bool digits = true;
    for (int i = 0; i < name.length(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name.charAt(i)))) digits = false;
    }
    // The length is tested before converting, so a long run of digits cannot overflow.
    if (digits && name.length() <= 2 && name.toInt() < PinTypeCount) return name.toInt();
  }
  return unknownIsUnspec ? PinUnspec : -1;
}

bool TqUtil::getPinTypeText(int id, KxString &out) {
  if (id < 0 || id >= PinTypeCount) {
    out = kPinTypeNames[PinUnspec];
    return false;
  }
  out = kPinTypeNames[id];
  return true;
}

int TqUtil::getGlobalPinType(const KxString &signal) {
  // Compared before any trimming, so only the exact signal counts as no-connect.
  if (signal.equals(kNoConnectSignal)) return PinNC;
  KxString name(signal);
  name.trim();
  const char *suffix = TqStrategyPort::getVelmarWriteAssertionStr();
  if (name.endsWith(suffix)) name = name.left(name.length() - KxString(suffix).length());
  name.toUpper();
  // "GND" may stand anywhere, the others must be the whole name: "AGND1" is ground, while "VSSA"
  // falls through to power, as does any unknown name.
  if (name.equals("VSS") || name.equals("GROUND") || name.equals("VEE") || name.contains("GND")) {
    return PinGround;
  }
  return PinPower;
}

KxString &TqUtil::getNCPinInternalName(KxString &out) {
  out = kNoConnectSignal;
  return out;
}

void TqUtil::formatPinNameToDM(const KxString &in, KxString &out, KxStatus *status) {
  // Working on a copy lets in and out be the same object. For example, "D[7:0]*" becomes
  // "D<7..0>_STAR_".
  KxString name(in);
  name.trim();
  name.replaceAll("[", "<");
  name.replaceAll("(", "<");
  name.replaceAll("]", ">");
  name.replaceAll(")", ">");
  // Host ranges already use ".."; a lone ":" is the vendor's range mark.
  name.replaceAll("..", "\x01");
  name.replaceAll(":", "..");
  name.replaceAll("\x01", "..");
  name.replaceAll("*", "_STAR_");
  out = name;
}
