/*
 * Turns cells and library properties into compact CBOR and back, using the library file's JSON as
 * the middle form. Encoding has TqLibraryFileCells write the text, then streams it through the
 * parser into CborWriter, which swaps member names for one-character codes. Decoding builds a tree
 * from the CBOR, restores the names with nameMembers and gives the tree to TqLibraryFileCells.
 * Both directions depend on the order of kNames, so moving an entry would change the meaning of
 * stored data. Exceptions from writing the text, parsing it or decoding become a false result with
 * a message.
 */
#include "TqCellCodec.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <exception>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "TqLibrary.h"
#include "TqLibraryFileCells.h"

using Json = nlohmann::ordered_json;

namespace {

// Every member name the library file's cells hold, in the order of their codes: the code of the
// name at index i is the one-character text (0x21 + i). The order is part of the format: a new
// name goes at the end.
const char *const kNames[] = {
    "name",          "temporary",      "original",      "properties",  "symbols",
    "parts",         "value",          "display",       "at",          "box",
    "height",        "justification",  "rotation",      "color",       "visible",
    "points",        "kind",           "layer",         "center",      "radii",
    "angles",        "corners",        "text",          "font",        "mirrored",
    "width",         "style",          "filled",        "revision",    "fixed_size",
    "comment_body",  "type",           "graphics",      "ports",       "pin_type",
    "global",        "inverted",       "locked",        "hot_spot",    "connect",
    "name_at",       "name_visible",   "number_visible", "symbol_index", "port",
    "signal",        "pin",            "swappable",     "physical",    "flags",
    "port_maps",     "global_port_maps"};
const std::size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);
// 0x7f - 0x21 is 94, so at most 93 names fit and the last code would be 0x7d, short of the delete
// character 0x7f.
static_assert(kNameCount < 0x7f - 0x21, "codes are printable characters");

// Built on the first call and shared afterwards. "name" at index 0 gets "!" (0x21) and
// "properties" at index 3 gets "$" (0x24).
const std::unordered_map<std::string, std::string> &codes() {
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> made;
    for (std::size_t i = 0; i < kNameCount; ++i) made[kNames[i]] = std::string(1, char(0x21 + i));
    return made;
  }();
  return table;
}

// Each member code of value and below replaced by its name. Throws std::runtime_error for a
// code without a name.
void nameMembers(Json &value) {
  if (value.is_array()) {
    for (Json &item : value) nameMembers(item);
    return;
  }
  if (!value.is_object()) return;
  // An object's keys cannot be changed in place, so a new object is filled with the values moved
  // over, in their old order.
  Json renamed = Json::object();
  auto &members = renamed.get_ref<Json::object_t &>();
  members.reserve(value.size());
  for (auto &member : value.get_ref<Json::object_t &>()) {
    nameMembers(member.second);
    const std::string &code = member.first;
    // The subtraction is unsigned, so a byte below 0x21 wraps to a huge index and fails the check
    // below, as does a code that is not one byte long. "$" gives 0x24 - 0x21 = 3, "properties".
    const std::size_t index =
        code.size() == 1 ? static_cast<unsigned char>(code[0]) - 0x21u : kNameCount;
    if (index >= kNameCount) throw std::runtime_error("unknown member code \"" + code + "\"");
    members.emplace_back(kNames[index], std::move(member.second));
  }
  value = std::move(renamed);
}

// Writes CBOR as the parser reads the text, without a tree between: objects and arrays of
// indefinite length, member names as their codes, integers in their shortest form, other
// numbers as doubles. What from_cbor reads back is the tree of the text, names in codes.
class CborWriter {
 public:
  // Keeps a reference, so target must outlive the writer. The callbacks return true to let the
  // parser go on; errors leave by exception instead.
  explicit CborWriter(std::string &target) : out(target) {}

  bool null() { return put(0xf6); }
  bool boolean(bool flag) { return put(flag ? 0xf5 : 0xf4); }
  bool number_integer(Json::number_integer_t number) {
    if (number >= 0) return head(0x00, static_cast<unsigned long long>(number));
    // CBOR stores a negative n as -1 - n. Adding 1 before negating keeps the smallest integer from
    // overflowing. -500 becomes 499, written 39 01 f3.
    return head(0x20, static_cast<unsigned long long>(-(number + 1)));
  }
  bool number_unsigned(Json::number_unsigned_t number) { return head(0x00, number); }
  bool number_float(Json::number_float_t number, const Json::string_t &) {
    unsigned long long bits = 0;
    static_assert(sizeof bits == sizeof number, "a double is eight bytes");
    // Copies the bit pattern, which is then written highest byte first whatever the machine's byte
    // order: 1.5 becomes fb 3f f8 and six zero bytes.
    std::memcpy(&bits, &number, sizeof bits);
    put(0xfb);
    for (int shift = 56; shift >= 0; shift -= 8) put(static_cast<unsigned char>(bits >> shift));
    return true;
  }
  bool string(Json::string_t &text) { return putText(text); }
  bool binary(Json::binary_t &) { throw std::runtime_error("binary values are not text"); }
  // The member count is not known when a text object opens, so the length is left indefinite and
  // end_object writes the closing 0xff. Arrays work the same way.
  bool start_object(std::size_t) { return put(0xbf); }
  bool key(Json::string_t &name) {
    const auto found = codes().find(name);
    // A member missing from kNames fails the whole encoding instead of being dropped, so a name
    // new to the library file must be added there first.
    if (found == codes().end()) throw std::runtime_error("no code for the member \"" + name + "\"");
    return putText(found->second);
  }
  bool end_object() { return put(0xff); }
  bool start_array(std::size_t) { return put(0x9f); }
  bool end_array() { return put(0xff); }
  template <class Exception>
  bool parse_error(std::size_t, const std::string &, const Exception &failure) {
    // Rethrown so that encodeText's handler reports the parser's own message.
    throw failure;
  }

 private:
  bool put(unsigned int byte) {
    out += static_cast<char>(byte);
    return true;
  }
  // A major type's head with its argument in the fewest bytes.
  bool head(unsigned int major, unsigned long long value) {
    // Values below 24 fit in the low five bits of the head byte. Larger ones put 24 to 27 there
    // and follow in 1, 2, 4 or 8 bytes, highest first: 300 as an unsigned integer is 19 01 2c.
    if (value < 24) return put(major | static_cast<unsigned int>(value));
    const int bytes = value <= 0xff ? 1 : value <= 0xffff ? 2 : value <= 0xffffffffULL ? 4 : 8;
    put(major | (bytes == 1 ? 24u : bytes == 2 ? 25u : bytes == 4 ? 26u : 27u));
    for (int i = bytes - 1; i >= 0; --i) put(static_cast<unsigned char>(value >> (8 * i)));
    return true;
  }
  bool putText(const std::string &text) {
    // The length counts bytes, not characters, as CBOR asks of text strings.
    head(0x60, text.size());
    out += text;
    return true;
  }

  std::string &out;
};

bool encodeText(const std::string &text, std::string &out, std::string &error) {
  out.clear();
  // Only a starting capacity; out still grows when the encoding needs more.
  out.reserve(text.size() / 3);
  CborWriter writer(out);
  try {
    Json::sax_parse(text, &writer);
  } catch (const std::exception &failure) {
    // out may already hold the part written before the failure, so callers must not use it after
    // false.
    error = failure.what();
    return false;
  }
  return true;
}

bool decodeTree(const std::string &data, Json &tree, std::string &error) {
  try {
    // from_cbor throws on malformed input and on bytes left over after the value, so cut or padded
    // data is refused.
    tree = Json::from_cbor(data);
    nameMembers(tree);
  } catch (const std::exception &failure) {
    error = std::string("the encoding does not read: ") + failure.what();
    return false;
  }
  return true;
}

}  // namespace

bool TqCellCodec::encode(const TqCell &cell, std::string &out, std::string &error) {
  std::string text;
  try {
    // Writing the text may throw, and this happens before encodeText clears out, so out keeps its
    // old content on such a failure.
    text = TqLibraryFileCells::writeCell(cell);
  } catch (const std::exception &failure) {
    error = failure.what();
    return false;
  }
  return encodeText(text, out, error);
}

bool TqCellCodec::decode(const std::string &data, TqLibrary &library, const std::string &base,
                         std::string &error) {
  Json tree;
  // The whole tree is decoded and named before the library is handed on, so an unreadable encoding
  // cannot leave it half changed.
  if (!decodeTree(data, tree, error)) return false;
  return TqLibraryFileCells::readCell(tree, library, base, error);
}

bool TqCellCodec::encodeProperties(const TqLibrary &library, std::string &out,
                                   std::string &error) {
  std::string text;
  try {
    text = TqLibraryFileCells::writeProperties(library);
  } catch (const std::exception &failure) {
    error = failure.what();
    return false;
  }
  return encodeText(text, out, error);
}

bool TqCellCodec::decodeProperties(const std::string &data, TqLibrary &library,
                                   std::string &error) {
  Json tree;
  // As in decode, the library is passed on only once the tree has been read in full.
  if (!decodeTree(data, tree, error)) return false;
  return TqLibraryFileCells::readProperties(tree, library, error);
}
