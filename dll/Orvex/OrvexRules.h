// The translation rules between vendor and host names, texts and anchors, each beside its inverse.
// The import and the export both take them from here, so that what one direction does the other
// undoes. Internal to the library: nothing here is exported.
#pragma once

#include <cstddef>

#include "KxString.h"
#include "OrvexDatatype.h"
#include "TqDomain.h"

class KxStatus;

namespace OrvexRules {

// The host domains the translation passes with its calls.
const Domain MentorDomain = TqDomainMentor;      // attribute codes of the vendor format
const Domain ModelDomain = TqDomainModel;        // pin types, port names, port maps
const Domain ExternalDomain = TqDomainExternal;  // global signals and map-file names

// Properties that carry the translation itself between the two worlds.
extern const char *const SymbolNameProperty;  // the vendor name of a host symbol
extern const char *const MoveXProperty;       // the import's move to the host origin
extern const char *const MoveYProperty;
extern const char *const PortTypeProperty;  // the host pin type, on vendor pins
extern const char *const PinNameProperty;   // "PIN", the first property of every vendor pin
extern const char *const PinTypeProperty;   // "PINTYPE", the vendor pin type
// True for the properties the import writes for its own use and the export does not copy back.
bool isTranslationProperty(const KxString &name);

// Pin names. Vendor brackets and colons become the host's range notation and "*" a word the host
// accepts; the inverse gives the vendor notation back. ranges: whether ".." is a range mark (bus
// names and map lines) or part of a scalar name. toHostPinName returns whether the vendor name
// was low-asserted: a leading "_" of its own, not one that the word for "*" begins with.
bool toHostPinName(KxString &name);
void toVendorPinName(KxString &name, bool ranges);

// Low-asserted names: the vendor marks them with a leading "_" (vendorMark: as toHostPinName
// found it) or with a mark the host accepts on input ("~"), the host with a suffix. Both become
// the suffix, so that the cell holds the name the export's normalisation gives back.
void toHostLowAsserted(KxString &name, bool vendorMark);
// Returns whether the name ended with the host's suffix (and now starts with "_").
bool toVendorLowAsserted(KxString &name);

// Text anchors: the vendor anchors the upper two justification rows at the top or the middle of
// the text, the host at its baseline.
double toHostAnchorY(double y, int justification, double charHeight);
double toVendorAnchorY(int y, int justification, int charHeight);

// Texts that do not fit a record are cut at the last whole UTF-8 character that fits, with
// message 383; null is the empty text. Returns whether the text was cut.
bool copyText(char (&field)[OrvexDatatype::TextSize], const char *text, KxStatus *status);
// The length of text (of length bytes) that fits limit bytes without splitting a character.
std::size_t cutLength(const char *text, std::size_t length, std::size_t limit);
// Point lists longer than a record keep their first MaxPoints points, with message 378.
int cutPointCount(int count, KxStatus *status);

// Whether text is valid UTF-8 without a NUL byte: what a map-file line must be.
bool isCleanText(const KxString &text);

// The host name the import gives a vendor name, each kind in one call: a symbol pin's "PIN"
// value, the port of a PIN line, the signal of a POWER or NC line (NC in any case is the host's
// no-connect signal).
KxString hostPinName(const KxString &vendor);
KxString hostMapPortName(const KxString &vendor);
KxString hostSignalName(const KxString &vendor);

}  // namespace OrvexRules
