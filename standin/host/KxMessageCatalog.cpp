#include "KxMessageCatalog.h"

#include <map>
#include <string>
#include <utility>

#include "BoundedText.h"
#include "KxMessage.h"

namespace {

using CatalogKey = std::pair<std::string, std::string>;

std::map<CatalogKey, KxString> &catalog() {
  // The host's own entries; others are registered at run time.
  static std::map<CatalogKey, KxString> entries = {
      // A vendor library call failed: the argument is the complete, formatted report.
      {{"qlx", "376"}, KxString("%1")},
      {{"qlx", "377"}, KxString("The vendor library %1 cannot be loaded or bound.")},
      // Warnings of the symbol reader: what did not fit a record was left out.
      {{"qlx", "378"}, KxString("A point list of %1 points was cut to its first %2 points.")},
      {{"qlx", "379"}, KxString("Pin %1 has more than %2 properties; only the first %2 were read.")},
      // The symbol export: refusals (nothing is written), then warnings.
      {{"qlx", "380"}, KxString("The cell %1 is not in the library %2; nothing was exported.")},
      {{"qlx", "381"}, KxString("The grid size %1 is not positive; nothing was exported.")},
      {{"qlx", "382"}, KxString("The name %1 cannot name a file inside the output directory; nothing was exported.")},
      {{"qlx", "383"}, KxString("A text of %1 bytes was cut to its first %2 bytes, at a whole character.")},
      {{"qlx", "384"}, KxString("The port %1 has no display attribute; it was not exported.")},
      // Import warnings: what the host could not take as it stood.
      {{"qlx", "385"}, KxString("Line %2 of the map file %1 is not UTF-8 text or holds a NUL byte; it was left out.")},
      {{"qlx", "386"}, KxString("The symbol %1 declares no positive units-per-grid step; it was read at %2 host units per unit.")},
      {{"qlx", "387"}, KxString("Coordinates of the symbol %1 lie past the host's range; they were clamped to it.")},
      // Export: a refusal, then a warning.
      {{"qlx", "388"}, KxString("The host symbols %1 and %2 both have the vendor name %3; nothing was exported.")},
      {{"qlx", "389"}, KxString("An ellipse of the symbol %1 was written as a closed polygon of %2 points.")},
      // An output file that cannot be written: an earlier file stays whole.
      {{"qlx", "390"}, KxString("The map file %1 cannot be written: %2; an earlier map file there was left as it was.")},
      {{"qlx", "391"}, KxString("The report file %1 cannot be written: %2; an earlier file there was left as it was.")},
      // The text report's default file: refused, never written into, unless it is private.
      {{"qlx", "395"}, KxString("The default report file %1 belongs to another user; the report was not written.")},
      {{"qlx", "396"}, KxString("The default report file %1 can be read or written by other users (mode %2); the report was not written.")},
      {{"qlx", "397"}, KxString("The default report file %1 is %2, not a plain file; the report was not written.")},
      {{"qlx", "398"}, KxString("The default report file %1 cannot be examined: %2; the report was not written.")},
      // Names on the way to the vendor: one that comes back as another (a warning), then the
      // names the export refuses.
      {{"qlx", "400"}, KxString("The host name %1 is written as %2, which the import reads as %3.")},
      {{"qlx", "401"}, KxString("The host names %1 and %2 of %3 would come back from the vendor as one name; nothing was exported.")},
      {{"qlx", "402"}, KxString("The name \"%1\" of the part %2 cannot stand in a map-file field, which holds no blank, tab or quote and is UTF-8 text without NUL; nothing was exported.")},
      // What a read or an export left out because the other side cannot hold it.
      {{"qlx", "405"}, KxString("The symbol %1 was not exported: %2; map lines of its ports left out with it: %3.")},
      {{"qlx", "406"}, KxString("Items of a kind the import does not read were left out of the symbol %1: %2 of them, the first of type %3.")},
      {{"qlx", "407"}, KxString("The dots of the symbol %1 have the set-up style %2, for which the host has no shape; they were left out.")},
      {{"qlx", "408"}, KxString("Closed shapes of the symbol %1 (the first a %2) have attribute words attr1 or attr2 the host does not keep; they were left out.")},
      {{"qlx", "409"}, KxString("Line %2 of the map file %1 is a PINSET line; the host holds no pin sets, so it and the file's other PINSET lines were left out.")},
      {{"qlx", "410"}, KxString("Line %2 of the map file %1 has more fields than a %3 line holds; the extra fields of it and of the file's other %3 lines were left out.")},
      {{"qlx", "411"}, KxString("The pin group %2 of the port %3 is not a whole number; the map file %1 has the number it begins with instead, as for the part's other such pin groups.")},
      {{"qlx", "412"}, KxString("The map file %1 cannot be read: %2.")},
      {{"qlx", "416"}, KxString("The SYMBOL number %1 of the map file lies past the host's range; it was read as %2.")},
      {{"qlx", "417"}, KxString("A SYMBOL line without a number follows SYMBOL %1, the last the host can count; it was read as %1 again.")},
      // One line of the parser driver's base callbacks, which trace what they are handed.
      {{"qlx", "418"}, KxString("%1")},
      {{"kx", "1"}, KxString("Cannot open the file %1 for reading: %2")},
      {{"kx", "2"}, KxString("Cannot open the file %1 for writing: %2")},
      {{"kx", "3"}, KxString("Cannot write the file %1: %2; it was left as it was")},
      {{"kx", "4"}, KxString("Cannot read the file %1: %2; what follows in it was not read")},
  };
  return entries;
}

CatalogKey keyOf(const char *group, const char *number) {
  // A std::string cannot be made from a null pointer, so null becomes an empty key part, the same
  // for storing and finding.
  return CatalogKey(group != nullptr ? group : "", number != nullptr ? number : "");
}

// An argument as a message shows it: a few kilobytes at most, whatever it names. (Who puts a
// name in an argument beside other text cuts the name itself, so that the rest is kept.)
void appendArgument(KxString &text, const KxString &arg) {
  const std::size_t limit = 4 * BoundedText::kLimit;
  const std::size_t size = static_cast<std::size_t>(arg.length());
  if (size <= limit) {
    text.append(arg);
    return;
  }
  const std::string cut = BoundedText::cut(arg.c_str(), size, limit);
  text.append(KxString(cut.c_str(), static_cast<int>(cut.size())));
}

}  // namespace

bool KxMessageCatalog::registerText(const char *group, const char *number, const char *text) {
  // A second text for the same key replaces the first, built-in ones included. The result is true
  // only if the key was new.
  auto result = catalog().insert_or_assign(keyOf(group, number), KxString(text));
  return result.second;
}

const KxString *KxMessageCatalog::findText(const char *group, const char *number) {
  auto &entries = catalog();
  auto found = entries.find(keyOf(group, number));
  // The pointer stays valid while the table lives, since map entries do not move and none are
  // erased here, but registering the key again changes the text behind it.
  return found == entries.end() ? nullptr : &found->second;
}

KxString KxMessageCatalog::getText(const KxMessage &message) {
  const KxString *pattern = findText(message.getGroup().c_str(), message.getNumber().c_str());
  if (pattern != nullptr)
    return expand(pattern->c_str(), message.getArg(0), message.getArg(1), message.getArg(2));
  KxString text;
  text.format("%s %s", message.getGroup().c_str(), message.getNumber().c_str());
  for (int i = 0; i < 3; ++i) {
    const KxString *arg = message.getArg(i);
    if (arg != nullptr) appendArgument(text.append(' '), *arg);
  }
  return text;
}

KxString KxMessageCatalog::expand(const char *pattern, const KxString *arg1, const KxString *arg2,
                                  const KxString *arg3) {
  KxString text;
  if (pattern == nullptr) return text;
  const KxString *args[3] = {arg1, arg2, arg3};
  for (const char *p = pattern; *p != '\0'; ++p) {
    if (*p == '%' && p[1] >= '1' && p[1] <= '3') {
      const KxString *arg = args[p[1] - '1'];
      if (arg != nullptr) appendArgument(text, *arg);
      ++p;
    } else if (*p == '%' && p[1] == '%') {
      text.append('%');
      ++p;
    } else {
      text.append(*p);
    }
  }
  return text;
}
