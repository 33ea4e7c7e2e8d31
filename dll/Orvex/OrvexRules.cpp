#include "OrvexRules.h"

#include <cstring>

#include "KxStatus.h"
#include "OrvexStatus.h"
#include "TqStrategyPort.h"
#include "TqUtil.h"

namespace OrvexRules {

// The extern declarations in the header give these constants external linkage; without that
// include they would be local to this source and other users would not link.
const char *const SymbolNameProperty = "KTR_MENTOR_SYM_NAME";
const char *const MoveXProperty = "KTR_MENTOR_SYM_XLATE_X";
const char *const MoveYProperty = "KTR_MENTOR_SYM_XLATE_Y";
const char *const PortTypeProperty = "KTR_MENTOR_SYM_PORT_TYPE";
const char *const PinNameProperty = "PIN";
const char *const PinTypeProperty = "PINTYPE";

namespace {
// The host has no "*" in names; the import spells it out and the export puts it back.
const char *const kStarWord = "_STAR_";
// The vendor's own low-assertion mark; the host's marks are the host's to say.
const char kVendorMark = '_';
// What a map line's split takes for the end of a field, or drops.
const char *const kMapFieldBreakers = " \t\"";
}  // namespace

// Case is ignored. The PIN and PINTYPE properties are not in the list, so they yield false.
bool isTranslationProperty(const KxString &name) {
  return name.equalsNoCase(SymbolNameProperty) || name.equalsNoCase(MoveXProperty) ||
         name.equalsNoCase(MoveYProperty) || name.equalsNoCase(PortTypeProperty);
}

// Names ----------------------------------------------------------------------------------------

namespace {

const char *suffix() {
  const char *given = TqStrategyPort::getVelmarWriteAssertionStr();
  return given != nullptr ? given : "";
}

int suffixLength() { return static_cast<int>(std::strlen(suffix())); }

// Whether the name opens with a low-assertion mark that has something after it: the vendor's, or
// one the host turns into its suffix on input.
bool startsWithMark(const KxString &name) {
  if (name.length() < 2) return false;
  if (name.charAt(0) == kVendorMark) return true;
  KxString probe(name);
  return TqStrategyPort::normalizeForAssertion(ExternalDomain, ModelDomain, &probe);
}

// Whether the name ends with the host's suffix after something else: the host's low-asserted form.
bool endsWithSuffix(const KxString &name) {
  const int length = suffixLength();
  return length > 0 && name.length() > length && name.endsWith(suffix());
}

void toHostNotation(KxString &name) {
  name.replaceAll("[", "<");
  name.replaceAll("(", "<");
  name.replaceAll("]", ">");
  name.replaceAll(")", ">");
  name.replaceAll(":", "..");
  name.replaceAll("*", kStarWord);
}

void toVendorNotation(KxString &name, bool ranges) {
  name.replaceAll("<", "(");
  name.replaceAll(">", ")");
  if (ranges) name.replaceAll("..", ":");
  name.replaceAll(kStarWord, "*");
}

bool isBusName(const KxString &host) {
  KxString base;
  return TqStrategyPort::parsePortName(host, base);
}

bool isNoConnect(const KxString &host) {
  KxString noConnect;
  TqUtil::getNCPinInternalName(noConnect);
  return host.equals(noConnect.c_str());
}

}  // namespace

KxString hostPinName(const KxString &vendor) {
  KxString name(vendor);
  name.trim();
  const bool lowAsserted = startsWithMark(name);
  if (lowAsserted) name.erase(0, 1);
  toHostNotation(name);
  if (lowAsserted) name.append(suffix());
  return name;
}

KxString hostMapPortName(const KxString &vendor) { return hostPinName(vendor); }

KxString hostSignalName(const KxString &vendor) {
  KxString name(vendor);
  name.trim();
  if (name.equalsNoCase("NC")) return TqUtil::getNCPinInternalName(name);
  return hostPinName(name);
}

KxString vendorPinName(const KxString &host, bool bus) {
  KxString target(host);
  if (!endsWithSuffix(target))
    TqStrategyPort::normalizeForAssertion(ModelDomain, ExternalDomain, &target);
  KxString plain(target);
  toVendorNotation(plain, bus);
  if (!endsWithSuffix(target)) return plain;
  KxString marked(target.left(target.length() - suffixLength()));
  toVendorNotation(marked, bus);
  marked.insert(0, "_");
  // The mark where the vendor text ends with the suffix, the text as it is where "*" took the
  // suffix's "_" (F_STAR_N is F*N); either way the one the import reads back, should the other
  // not be (a blank before the suffix is trimmed off a marked name, a "*" before it can make a
  // leading "_" of the plain text a mark).
  const bool markFirst = endsWithSuffix(plain);
  const KxString &preferred = markFirst ? marked : plain;
  const KxString &other = markFirst ? plain : marked;
  if (hostPinName(preferred).equals(target.c_str()) || !hostPinName(other).equals(target.c_str()))
    return preferred;
  return other;
}

KxString vendorMapPortName(const KxString &host) { return vendorPinName(host, isBusName(host)); }

KxString vendorSignalName(const KxString &host) {
  if (isNoConnect(host)) return KxString("NC");
  return vendorPinName(host, isBusName(host));
}

KxString pinNameComesBackAs(const KxString &host, bool bus) {
  return hostPinName(vendorPinName(host, bus));
}

KxString mapPortNameComesBackAs(const KxString &host) {
  return hostMapPortName(vendorMapPortName(host));
}

KxString signalNameComesBackAs(const KxString &host) {
  return hostSignalName(vendorSignalName(host));
}

bool fitsMapField(const KxString &text) {
  if (text.isEmpty() || !isCleanText(text)) return false;
  for (const char *breaker = kMapFieldBreakers; *breaker != '\0'; ++breaker) {
    if (text.find(*breaker) != KxString::npos) return false;
  }
  return true;
}

// Text anchors ---------------------------------------------------------------------------------

namespace {
// The range test relies on the row's enumerators having consecutive values; a code in neither row
// leaves the anchor unchanged.
bool isTopRow(int justification) {
  return justification >= static_cast<int>(OrvexDatatype::Justification::TopLeft) &&
         justification <= static_cast<int>(OrvexDatatype::Justification::TopRight);
}
bool isMiddleRow(int justification) {
  return justification >= static_cast<int>(OrvexDatatype::Justification::CenterLeft) &&
         justification <= static_cast<int>(OrvexDatatype::Justification::CenterRight);
}
}  // namespace

// With y 100 and height 20, a top row gives 80 and a middle row 90; toVendorAnchorY adds the same
// amounts back.
double toHostAnchorY(double y, int justification, double charHeight) {
  if (isTopRow(justification)) return y - charHeight;
  if (isMiddleRow(justification)) return y - 0.5 * charHeight;
  return y;
}

double toVendorAnchorY(int y, int justification, int charHeight) {
  // Widened before the addition, so the sum cannot overflow int.
  if (isTopRow(justification)) return static_cast<double>(y) + charHeight;
  if (isMiddleRow(justification)) return static_cast<double>(y) + 0.5 * charHeight;
  return static_cast<double>(y);
}

// Cuts -----------------------------------------------------------------------------------------

std::size_t cutLength(const char *text, std::size_t length, std::size_t limit) {
  if (length <= limit) return length;
  // Step back over continuation bytes to the start of the character the limit splits; a text
  // that is no UTF-8 there loses at most the three bytes a character can carry on.
  std::size_t cut = limit;
  for (int step = 0; step < 3 && cut > 0; ++step) {
    // text[cut] is the first byte left out, readable because length exceeds limit. If "abc" and a
    // two-byte character meet limit 4, byte 4 is a continuation and byte 3 a lead, so 3 is
    // returned.
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) return cut;
    --cut;
  }
  return (static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80 ? cut : limit;
}

bool copyText(char (&field)[OrvexDatatype::TextSize], const char *text, KxStatus *status) {
  const std::size_t given = text != nullptr ? std::strlen(text) : 0;
  const std::size_t kept = cutLength(text, given, sizeof(field) - 1);
  if (kept > 0) std::memcpy(field, text, kept);
  field[kept] = '\0';
  if (kept == given) return false;
  OrvexStatus::warn(status, "383", KxString::fromInt(static_cast<long>(given)).c_str(),
                    KxString::fromInt(static_cast<long>(kept)).c_str());
  return true;
}

int cutPointCount(int count, KxStatus *status) {
  if (count <= OrvexDatatype::MaxPoints) return count < 0 ? 0 : count;
  OrvexStatus::warn(status, "378", KxString::fromInt(count).c_str(),
                    KxString::fromInt(OrvexDatatype::MaxPoints).c_str());
  return OrvexDatatype::MaxPoints;
}

bool isCleanText(const KxString &text) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.c_str());
  const int length = text.length();
  for (int i = 0; i < length;) {
    const unsigned char lead = bytes[i];
    if (lead == 0) return false;
    int extra;
    unsigned long code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      // A sequence broken off by the end of the text is rejected before reading past it.
      if (i + k >= length || (bytes[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane are no UTF-8.
    static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0, below the 0x80 that two bytes must reach, and are refused.
    if (code < kSmallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace OrvexRules
