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

// Names. Each kind of name has one entry point per direction; the import and the export call
// only these, so that what one direction does the other undoes.
//
// Vendor to host, for symbol pins, map-line ports (bus bits included) and signals alike:
// 1. Blanks at both ends are trimmed.
// 2. The low assertion is read off the vendor's own spelling, before any other rewrite: a leading
//    "_", or a leading mark the host accepts ("~", "!"), with something after it, marks the name;
//    the mark goes.
// 3. What remains takes the host's notation: "[" and "(" become "<", "]" and ")" become ">", ":"
//    becomes "..", "*" becomes "_STAR_" (a word the host accepts).
// 4. A marked name gets the host's suffix "_N" at its very end, after a bus's range: _EN(0:3) is
//    EN<0..3>_N, its bit _EN(1) is EN<1>_N, ~A*N is A_STAR_N_N like _A*N. Text the vendor wrote
//    is not a mark: CS_N stays CS_N (the host's own low-asserted form, the name _CS gets), and
//    F*N is F_STAR_N, not marked, however the host reads its end.
// A signal "NC" in any case is the host's no-connect signal instead.
KxString hostPinName(const KxString &vendor);
KxString hostMapPortName(const KxString &vendor);
KxString hostSignalName(const KxString &vendor);

// Host to vendor, the inverse:
// 1. A name in the host's own mark form (a leading "~" or "!", no suffix) is first put in the
//    suffix form the import makes (~RD is RD_N).
// 2. "<" and ">" become "(" and ")", "_STAR_" becomes "*", and in a bus name ".." becomes ":"; a
//    scalar keeps the host's "..". A bus is what bus says for a pin, a name ending in a range a..b
//    for a map line or a signal.
// 3. A text that now ends with "_N" after something else is low-asserted: the suffix goes and a
//    "_" comes in front (EN<0..3>_N is _EN(0:3), RD_N is _RD; F_STAR_N is F*N). Where that
//    spelling would not come back as the host name, the other one is written (A _N marked would
//    lose its blank to the trim).
// A signal "$NC", the host's no-connect, is "NC".
// What comes back through the import is the host name for every name the import makes. For any
// other host name the caller asks the import's rule (comesBackAs* below) and says so.
KxString vendorPinName(const KxString &host, bool bus);
KxString vendorMapPortName(const KxString &host);
KxString vendorSignalName(const KxString &host);

// The host name a name written by the export comes back as: the import's rule over the export's.
KxString pinNameComesBackAs(const KxString &host, bool bus);
KxString mapPortNameComesBackAs(const KxString &host);
KxString signalNameComesBackAs(const KxString &host);

// Whether text can stand in a field of a map line as the import splits it: not empty, no blank,
// tab or quote, UTF-8 without NUL.
bool fitsMapField(const KxString &text);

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

}  // namespace OrvexRules
