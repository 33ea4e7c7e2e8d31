/*
 * Finds the first thing in a catalog file that makes it unusable and words it as one line for the
 * user. diagnose loads the bytes and hands them to findProblem, which works in stages: parse the
 * JSON, check the shape of the whole document, then look through the entries for missing keys and
 * unset variables. A later stage runs only when the earlier ones found nothing, so it can rely on
 * the types they checked. The checking helpers return a message, or an empty string when there is
 * nothing to report, and the first message ends the search.
 */
#include "CatalogDiagnosis.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "BoundedText.h"
#include "ToolPaths.h"

namespace {

using nlohmann::json;

// The properties whose text the catalog reader resolves through the symbol library.
const char *const kResolvedProperties[] = {"mgc_component_path", "mgc_map_path"};
// The catalog reader joins the values of one property with this before resolving them.
const char *const kValueSeparator = ",";

// The phrase goes into messages such as "a number, not a list", so the three number types share
// one wording. JSON parsed from text holds no binary or discarded value.
std::string kindOf(const json &value) {
  switch (value.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "a truth value";
    case json::value_t::null: return "null";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::binary:
    case json::value_t::discarded: break;
  }
  return "no JSON value";
}

// A name as the message quotes it: one of any length is cut to its ends and its length.
std::string inQuotes(const std::string &text) { return json(BoundedText::cut(text)).dump(); }

// How nlohmann's text of a lexer error goes on.
const char *const kLastRead = "; last read: ";

// A value as the file holds it, cut where it would swamp the line.
std::string shown(const json &value) {
  // The JSON form keeps the quotes of a text, so a version given as "1" is shown differently from
  // the number 1.
  std::string text = value.dump();
  constexpr std::size_t kShownLength = 40;
  if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
  return text;
}

std::string field(const char *name) { return std::string("field \"") + name + "\""; }

// The catalog library refuses a text that would end at a NUL as the C string it hands out.
std::string nulIn(const json &text) {
  const std::size_t at = text.get_ref<const std::string &>().find('\0');
  return at == std::string::npos ? std::string()
                                 : "holds a NUL character at byte " + std::to_string(at + 1);
}

// Also runs on entries whose shape has not been checked yet, hence the type tests. Index 2 with
// the key "AND2" gives: entry "AND2" (entry 3); without a key text it gives just: entry 3.
std::string entryName(const json &entry, std::size_t index) {
  const std::string position = "entry " + std::to_string(index + 1);
  if (entry.is_object()) {
    const auto key = entry.find("key");
    if (key != entry.end() && key->is_string()) {
      return "entry " + inQuotes(key->get<std::string>()) + " (" + position + ")";
    }
  }
  return position;
}

std::string propertyName(const json &property, std::size_t index) {
  if (property.is_object()) {
    const auto name = property.find("name");
    if (name != property.end() && name->is_string()) {
      return "property " + inQuotes(name->get<std::string>());
    }
  }
  return "property " + std::to_string(index + 1);
}

// nlohmann's text without its exception tag and the position it gives in its own count.
std::string parseReason(const json::parse_error &error) {
  std::string text = error.what();
  const std::size_t tagEnd = text.find("] ");
  if (text.rfind("[json.exception", 0) == 0 && tagEnd != std::string::npos) {
    text = text.substr(tagEnd + 2);
  }
  if (text.rfind("parse error at ", 0) == 0) {
    const std::size_t reason = text.find(": ");
    if (reason != std::string::npos) text = text.substr(reason + 2);
  }
  return text;
}

// The parser reports the last character it read: for a token it did not expect (a string after
// a missing comma) that is the token's end, and its start is the place to show. A lexer error
// ("last read: ...") is at the character itself.
std::size_t tokenStart(const std::string &text, std::size_t offset, const std::string &reason) {
  if (offset >= text.size() || reason.find(kLastRead) != std::string::npos) return offset;
  if (text[offset] == '"') {
    // The search begins one byte before the closing quote and gives up at a line break, which a
    // JSON string cannot hold unescaped.
    for (std::size_t i = offset; i-- > 0 && text[i] != '\n';) {
      if (text[i] != '"') continue;
      // A quote after an odd number of backslashes is escaped and belongs to the string. In "a\"b"
      // the quote at byte 3 follows one backslash and is passed over; the one at byte 0 follows
      // none and is returned.
      std::size_t backslashes = 0;
      while (backslashes < i && text[i - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return i;
    }
    return offset;
  }
  // Covers numbers and words such as -1.5e+3 or true. The cast is needed because isalnum is
  // undefined for negative char values.
  const auto inWord = [&](std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    return std::isalnum(c) || c == '.' || c == '+' || c == '-';
  };
  if (!inWord(offset)) return offset;
  std::size_t start = offset;
  while (start > 0 && inWord(start - 1)) --start;
  return start;
}

// The shape the catalog library accepts, checked in the order it reads; empty when it holds.
std::string findShapeProblem(const json &property, const std::string &where) {
  // The order of the tests matters, as each relies on the one before: nulIn, for example, may only
  // be given a text.
  if (!property.is_object()) return where + ": " + kindOf(property) + ", not an object";
  const auto name = property.find("name");
  if (name == property.end()) return where + ": " + field("name") + ": missing";
  if (!name->is_string()) return where + ": " + field("name") + ": " + kindOf(*name) + ", not a text";
  if (!nulIn(*name).empty()) return where + ": " + field("name") + ": " + nulIn(*name);
  const auto values = property.find("values");
  if (values == property.end()) return std::string();
  if (!values->is_array()) {
    return where + ": " + field("values") + ": " + kindOf(*values) + ", not a list";
  }
  for (std::size_t i = 0; i < values->size(); ++i) {
    const json &value = (*values)[i];
    if (!value.is_string()) {
      return where + ": " + field("values") + ": value " + std::to_string(i + 1) + " is " +
             kindOf(value) + ", not a text";
    }
    if (!nulIn(value).empty()) {
      return where + ": " + field("values") + ": value " + std::to_string(i + 1) + " " +
             nulIn(value);
    }
  }
  return std::string();
}

std::string findEntryShapeProblem(const json &entry, const std::string &where) {
  if (!entry.is_object()) return where + ": " + kindOf(entry) + ", not an object";
  const auto key = entry.find("key");
  // A missing or null key passes here and is left to findEntryProblem, so a shape problem in a
  // later entry is reported ahead of it.
  if (key != entry.end() && !key->is_null() && !key->is_string()) {
    return where + ": " + field("key") + ": " + kindOf(*key) + ", not a text";
  }
  if (key != entry.end() && key->is_string()) {
    if (key->get_ref<const std::string &>().empty()) {
      return where + ": " + field("key") + ": empty; every entry needs a key";
    }
    if (!nulIn(*key).empty()) return where + ": " + field("key") + ": " + nulIn(*key);
  }
  const auto properties = entry.find("properties");
  if (properties == entry.end()) return std::string();
  if (!properties->is_array()) {
    return where + ": " + field("properties") + ": " + kindOf(*properties) + ", not a list";
  }
  for (std::size_t i = 0; i < properties->size(); ++i) {
    const json &property = (*properties)[i];
    const std::string problem =
        findShapeProblem(property, where + ": " + propertyName(property, i));
    if (!problem.empty()) return problem;
  }
  return std::string();
}

// An empty result guarantees what findEntryProblem uses without testing: entries is a list of
// objects, and the properties, names and values in them have the right types.
std::string findDocumentProblem(const json &document) {
  if (!document.is_object()) return "the file holds " + kindOf(document) + ", not a JSON object";
  const auto format = document.find("format");
  if (format == document.end()) return field("format") + ": missing; a catalog has \"cfpi-catalog\"";
  if (*format != "cfpi-catalog") return field("format") + ": " + shown(*format) + ", not \"cfpi-catalog\"";
  const auto version = document.find("version");
  if (version == document.end()) return field("version") + ": missing; a catalog has 1";
  // The type test refuses 1.0, which nlohmann would otherwise compare equal to 1.
  if (!version->is_number_integer() || *version != 1) {
    return field("version") + ": " + shown(*version) + ", not 1";
  }
  const auto entries = document.find("entries");
  if (entries == document.end()) return field("entries") + ": missing";
  if (!entries->is_array()) return field("entries") + ": " + kindOf(*entries) + ", not a list";
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const json &entry = (*entries)[i];
    const std::string problem = findEntryShapeProblem(entry, entryName(entry, i));
    if (!problem.empty()) return problem;
  }
  return std::string();
}

// What the catalog reader refuses in an entry of a well-shaped file, in the order it reads.
std::string findEntryProblem(const json &entry, std::size_t index,
                             const CatalogDiagnosis::VariableTest &isSet) {
  const std::string where = entryName(entry, index);
  const auto key = entry.find("key");
  if (key == entry.end()) return where + ": " + field("key") + ": missing; every entry needs a key";
  if (key->is_null()) return where + ": " + field("key") + ": null; every entry needs a key";
  const auto properties = entry.find("properties");
  if (properties == entry.end()) return std::string();
  for (std::size_t i = 0; i < properties->size(); ++i) {
    const json &property = (*properties)[i];
    const std::string name = property.at("name").get<std::string>();
    bool resolved = false;
    for (const char *resolvedName : kResolvedProperties) resolved = resolved || name == resolvedName;
    const auto values = property.find("values");
    if (!resolved || values == property.end()) continue;
    std::string text;
    for (const json &value : *values) {
      // Empty leading values add no separator: "" and "$X/a" give "$X/a", so X is tested, while
      // "/a" and "$X/b" give "/a,$X/b", which starts with no variable.
      if (!text.empty()) text += kValueSeparator;
      text += value.get<std::string>();
    }
    const std::string variable = CatalogDiagnosis::leadingVariable(text);
    if (!variable.empty() && !isSet(variable)) {
      return where + ": " + propertyName(property, i) + ": the variable $" + variable +
             " is not set (in " + inQuotes(text) + ")";
    }
  }
  return std::string();
}

}  // namespace

CatalogDiagnosis::Position CatalogDiagnosis::positionOf(const std::string &text,
                                                        std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  Position position{1, 1};
  for (std::size_t i = 0; i < offset; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((c & 0xC0) != 0x80) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
      // character advances the column once.
      ++position.column;
    }
  }
  return position;
}

std::string CatalogDiagnosis::leadingVariable(const std::string &path) {
  // "$HOME/lib" gives HOME, while "$/lib" and "${HOME}" give an empty result, since neither "/"
  // nor "{" can be part of a name.
  if (path.size() < 2 || path[0] != '$') return std::string();
  std::size_t end = 1;
  while (end < path.size() &&
         (std::isalnum(static_cast<unsigned char>(path[end])) || path[end] == '_')) {
    ++end;
  }
  return path.substr(1, end - 1);
}

std::string CatalogDiagnosis::findProblem(const std::string &file, const std::string &text,
                                          const VariableTest &isSet) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error &error) {
    // The byte count includes the character that stopped the parse.
    std::string reason = parseReason(error);
    const std::size_t last = error.byte > 0 ? error.byte - 1 : 0;
    // tokenStart must see the reason with its "last read" part still in it, as that is how it
    // recognises a lexer error; the cut has to come after.
    const Position at = positionOf(text, tokenStart(text, last, reason));
    // What the lexer read since its last token: the line and column say it better.
    const std::size_t lastRead = reason.find(kLastRead);
    if (lastRead != std::string::npos) reason.resize(lastRead);
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
           ": malformed JSON: " + reason;
  }
  const std::string shape = findDocumentProblem(document);
  if (!shape.empty()) return file + ": " + shape;
  const json &entries = document["entries"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string problem = findEntryProblem(entries[i], i, isSet);
    if (!problem.empty()) return file + ": " + problem;
  }
  return std::string();
}

std::string CatalogDiagnosis::diagnose(const std::string &file) {
  std::FILE *in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) {
    const std::error_code error(errno, std::generic_category());
    return file + ": cannot read: " + ToolPaths::describe(error);
  }
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  // A return of 0 from fread does not tell the end of the file from a failure. On POSIX systems a
  // directory can be opened for reading and then fails here.
  const bool failed = std::ferror(in) != 0;
  // Taken before fclose, which may change errno; it means something only when failed is true.
  const std::error_code error(errno, std::generic_category());
  std::fclose(in);
  if (failed) return file + ": cannot read: " + ToolPaths::describe(error);
  return findProblem(file, text,
                     [](const std::string &name) { return std::getenv(name.c_str()) != nullptr; });
}
