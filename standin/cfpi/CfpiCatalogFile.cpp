/*
 * Turns a JSON catalog file into an owned tree of entries, properties and values. Control runs
 * from read through readEntry to readProperty, and each checks a member's JSON type before
 * converting it, because a mismatched get would throw. The first fault ends the load: the partly
 * built tree is freed by its unique_ptr, and the message gains the path and entry number on its
 * way up. A null result is what signals failure, as success may leave problem untouched.
 */
#include "CfpiCatalogFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using nlohmann::json;

// A text handed out as a C string ends at its first NUL: the rest would be dropped without a word,
// and a key cut there could name another entry. Empty when the text holds none.
std::string nulProblem(const std::string &text, const std::string &what) {
  const std::size_t at = text.find('\0');
  if (at == std::string::npos) return std::string();
  // Counted from one: with a NUL after "ab", find gives 2 and the message says byte 3.
  return what + " holds a NUL character at byte " + std::to_string(at + 1);
}

std::unique_ptr<CfPropertyT> readProperty(const json &item, std::string &problem) {
  if (!item.is_object()) {
    problem = "a property is not an object";
    return nullptr;
  }
  const auto name = item.find("name");
  if (name == item.end() || !name->is_string()) {
    problem = "a property has no name";
    return nullptr;
  }
  auto property = std::make_unique<CfPropertyT>();
  property->name = name->get<std::string>();
  problem = nulProblem(property->name, "a property name");
  if (!problem.empty()) return nullptr;
  const auto values = item.find("values");
  // A property without a values member is accepted with no values, but an explicit null is refused
  // below as not a list.
  if (values == item.end()) return property;
  if (!values->is_array()) {
    problem = "the values of property \"" + property->name + "\" are not a list";
    return nullptr;
  }
  for (const json &value : *values) {
    if (!value.is_string()) {
      problem = "a value of property \"" + property->name + "\" is not a text";
      return nullptr;
    }
    // Pushed before the check, so size() is already this value's number counted from one.
    property->values.push_back(value.get<std::string>());
    problem =
        nulProblem(property->values.back(), "value " + std::to_string(property->values.size()) +
                                                " of property \"" + property->name + "\"");
    if (!problem.empty()) return nullptr;
  }
  return property;
}

std::unique_ptr<CfEntryT> readEntry(const json &item, std::string &problem) {
  if (!item.is_object()) {
    problem = "an entry is not an object";
    return nullptr;
  }
  auto entry = std::make_unique<CfEntryT>();
  const auto key = item.find("key");
  // A missing key and a null key are treated alike: the entry is still accepted.
  if (key != item.end() && !key->is_null()) {
    if (!key->is_string()) {
      problem = "an entry key is not a text";
      return nullptr;
    }
    entry->hasKey = true;
    entry->key = key->get<std::string>();
    // An empty key names no part: the catalog reader would look a row up by nothing.
    if (entry->key.empty()) {
      problem = "the key is empty";
      return nullptr;
    }
    problem = nulProblem(entry->key, "the key");
    if (!problem.empty()) return nullptr;
  }
  const auto properties = item.find("properties");
  if (properties == item.end()) return entry;
  if (!properties->is_array()) {
    problem = "the properties of an entry are not a list";
    return nullptr;
  }
  for (const json &element : *properties) {
    auto property = readProperty(element, problem);
    if (!property) return nullptr;
    entry->properties.push_back(std::move(property));
  }
  return entry;
}

}  // namespace

std::unique_ptr<CfCatalogT> CfpiCatalogFile::read(const std::string &path, std::string &problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot open " + path;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file passes this test, since the failed insertion marks text and not in; the parse
  // then refuses it.
  if (in.bad()) {
    problem = "cannot read " + path;
    return nullptr;
  }
  // The false turns off parse exceptions, so a syntax error comes back as a discarded value.
  const json document = json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    problem = path + " is not a JSON object";
    return nullptr;
  }
  const auto format = document.find("format");
  if (format == document.end() || *format != "cfpi-catalog") {
    problem = path + " is not a catalog";
    return nullptr;
  }
  const auto version = document.find("version");
  // The integer test matters because the library compares numbers across types: 1.0 would equal 1.
  if (version == document.end() || !version->is_number_integer() || *version != 1) {
    problem = path + " has an unknown catalog version";
    return nullptr;
  }
  const auto entries = document.find("entries");
  if (entries == document.end() || !entries->is_array()) {
    problem = path + " has no entry list";
    return nullptr;
  }
  auto catalog = std::make_unique<CfCatalogT>();
  catalog->path = path;
  for (const json &element : *entries) {
    auto entry = readEntry(element, problem);
    if (!entry) {
      // The failing entry was not added, so after two good entries the message names entry 3.
      problem = path + ": entry " + std::to_string(catalog->entries.size() + 1) + ": " + problem;
      return nullptr;
    }
    catalog->entries.push_back(std::move(entry));
  }
  return catalog;
}
