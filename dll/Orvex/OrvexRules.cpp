#include "OrvexRules.h"

#include <cstring>

#include "KxMessage.h"
#include "KxStatus.h"
#include "TqStrategyPort.h"
#include "TqUtil.h"

namespace OrvexRules {

const char *const SymbolNameProperty = "KTR_MENTOR_SYM_NAME";
const char *const MoveXProperty = "KTR_MENTOR_SYM_XLATE_X";
const char *const MoveYProperty = "KTR_MENTOR_SYM_XLATE_Y";
const char *const PortTypeProperty = "KTR_MENTOR_SYM_PORT_TYPE";
const char *const PinNameProperty = "PIN";
const char *const PinTypeProperty = "PINTYPE";

namespace {
// The host has no "*" in names; the import spells it out and the export puts it back.
const char *const kStarWord = "_STAR_";
}  // namespace

bool isTranslationProperty(const KxString &name) {
  return name.equalsNoCase(SymbolNameProperty) || name.equalsNoCase(MoveXProperty) ||
         name.equalsNoCase(MoveYProperty) || name.equalsNoCase(PortTypeProperty);
}

// Pin names ------------------------------------------------------------------------------------

bool toHostPinName(KxString &name) {
  const bool lowAsserted = name.startsWith("_");
  name.replaceAll("[", "<");
  name.replaceAll("(", "<");
  name.replaceAll("]", ">");
  name.replaceAll(")", ">");
  name.replaceAll(":", "..");
  name.replaceAll("*", kStarWord);
  return lowAsserted;
}

void toVendorPinName(KxString &name, bool ranges) {
  name.replaceAll("<", "(");
  name.replaceAll(">", ")");
  if (ranges) name.replaceAll("..", ":");
  name.removeAll(' ');
  name.replaceAll("/", "_");
  name.replaceAll(kStarWord, "*");
}

// Low assertion --------------------------------------------------------------------------------

void toHostLowAsserted(KxString &name, bool vendorMark) {
  if (!vendorMark || !name.startsWith("_")) {
    TqStrategyPort::normalizeForAssertion(ExternalDomain, ModelDomain, &name);
    return;
  }
  name.trim(KxString::TrimBoth, " \t");
  name.erase(0, 1);
  name.append(TqStrategyPort::getVelmarWriteAssertionStr());
}

bool toVendorLowAsserted(KxString &name) {
  const char *suffix = TqStrategyPort::getVelmarWriteAssertionStr();
  const int length = suffix != nullptr ? static_cast<int>(std::strlen(suffix)) : 0;
  if (length == 0 || !name.endsWith(suffix)) return false;
  name.erase(name.length() - length);
  name.insert(0, "_");
  return true;
}

// Text anchors ---------------------------------------------------------------------------------

namespace {
bool isTopRow(int justification) {
  return justification >= static_cast<int>(OrvexDatatype::Justification::TopLeft) &&
         justification <= static_cast<int>(OrvexDatatype::Justification::TopRight);
}
bool isMiddleRow(int justification) {
  return justification >= static_cast<int>(OrvexDatatype::Justification::CenterLeft) &&
         justification <= static_cast<int>(OrvexDatatype::Justification::CenterRight);
}
}  // namespace

double toHostAnchorY(double y, int justification, double charHeight) {
  if (isTopRow(justification)) return y - charHeight;
  if (isMiddleRow(justification)) return y - 0.5 * charHeight;
  return y;
}

double toVendorAnchorY(int y, int justification, int charHeight) {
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
  if (status != nullptr) {
    status->addMessage(new KxMessage("qlx", "383",
                                     KxString::fromInt(static_cast<long>(given)).c_str(),
                                     KxString::fromInt(static_cast<long>(kept)).c_str(), nullptr));
  }
  return true;
}

int cutPointCount(int count, KxStatus *status) {
  if (count <= OrvexDatatype::MaxPoints) return count < 0 ? 0 : count;
  if (status != nullptr) {
    status->addMessage(new KxMessage("qlx", "378", KxString::fromInt(count).c_str(),
                                     KxString::fromInt(OrvexDatatype::MaxPoints).c_str(), nullptr));
  }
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
      if (i + k >= length || (bytes[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane are no UTF-8.
    static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

// Composite names -----------------------------------------------------------------------------

KxString hostPinName(const KxString &vendor) {
  KxString name(vendor);
  const bool lowAsserted = toHostPinName(name);
  toHostLowAsserted(name, lowAsserted);
  return name;
}

KxString hostMapPortName(const KxString &vendor) { return hostPinName(vendor); }

KxString hostSignalName(const KxString &vendor) {
  KxString signal(vendor);
  if (signal.equalsNoCase("NC")) TqUtil::getNCPinInternalName(signal);
  toHostLowAsserted(signal, signal.startsWith("_"));
  return signal;
}

}  // namespace OrvexRules
