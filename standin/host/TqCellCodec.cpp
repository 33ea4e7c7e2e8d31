#include "TqCellCodec.h"

#include <cstddef>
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
static_assert(kNameCount < 0x7f - 0x21, "codes are printable characters");

const std::unordered_map<std::string, std::string> &codes() {
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> made;
    for (std::size_t i = 0; i < kNameCount; ++i) made[kNames[i]] = std::string(1, char(0x21 + i));
    return made;
  }();
  return table;
}

// Each member name of value and below replaced by its code (encode) or by its name (decode).
// Throws std::runtime_error for a name without a code or a code without a name.
void translate(Json &value, bool encode) {
  if (value.is_array()) {
    for (Json &item : value) translate(item, encode);
    return;
  }
  if (!value.is_object()) return;
  Json renamed = Json::object();
  auto &members = renamed.get_ref<Json::object_t &>();
  members.reserve(value.size());
  for (auto &member : value.get_ref<Json::object_t &>()) {
    translate(member.second, encode);
    const std::string &key = member.first;
    std::string to;
    if (encode) {
      const auto found = codes().find(key);
      if (found == codes().end()) throw std::runtime_error("no code for the member \"" + key + "\"");
      to = found->second;
    } else {
      const std::size_t index = key.size() == 1 ? static_cast<unsigned char>(key[0]) - 0x21u : kNameCount;
      if (index >= kNameCount) throw std::runtime_error("unknown member code \"" + key + "\"");
      to = kNames[index];
    }
    members.emplace_back(std::move(to), std::move(member.second));
  }
  value = std::move(renamed);
}

bool encodeText(const std::string &text, std::string &out, std::string &error) {
  try {
    Json tree = Json::parse(text);
    translate(tree, true);
    out.clear();
    Json::to_cbor(tree, out);
  } catch (const std::exception &failure) {
    error = failure.what();
    return false;
  }
  return true;
}

bool decodeTree(const std::string &data, Json &tree, std::string &error) {
  try {
    tree = Json::from_cbor(data);
    translate(tree, false);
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
  if (!decodeTree(data, tree, error)) return false;
  return TqLibraryFileCells::readProperties(tree, library, error);
}
