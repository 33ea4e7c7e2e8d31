/*
 * Walks two JSON values in step and collects one text line per difference in a vector that the
 * whole recursion shares. compareValues merges the keys of two objects and applies the ignore
 * rules, compareArrays pairs elements by key or by position, and the two call each other as the
 * nesting goes down. The collection handed along is the key of the nearest enclosing object
 * member; array elements inherit it, which is how a rule for "ports" reaches each port. The rules
 * are only read during a comparison, so they must be set before it.
 */
#include "LibraryDiff.h"

#include <map>

using nlohmann::json;

namespace {

// Key of an element for matching: its name, or for a port map its port and pin (a signal's
// global port maps share the signal name).
std::string keyOf(const json &element) {
  if (!element.is_object()) return std::string();
  // Port A on pin 3 gives "A=3". The port is tried before the signal, since maps of one signal
  // would differ only by pin.
  if (element.contains("port") && element.contains("pin")) {
    return element.value("port", "") + "=" + element.value("pin", "");
  }
  if (element.contains("signal") && element.contains("pin")) {
    return element.value("signal", "") + "=" + element.value("pin", "");
  }
  const auto name = element.find("name");
  return name != element.end() && name->is_string() ? name->get<std::string>() : std::string();
}

// Elements can be matched by key when every one has a key and no key repeats.
bool keyed(const json &array, std::map<std::string, const json *> &index) {
  for (const json &element : array) {
    const std::string key = keyOf(element);
    // A false return can leave index partly filled, so the caller must not use it then. The index
    // points into array, which has to outlive it.
    if (key.empty() || !index.emplace(key, &element).second) return false;
  }
  return true;
}

}  // namespace

std::string LibraryDiff::show(const json &value) {
  if (value.is_null()) return "(none)";
  std::string text = value.dump();
  // 117 characters and three dots make 120, so a text of 121 is already cut.
  if (text.size() > 120) text = text.substr(0, 117) + "...";
  return text;
}

json LibraryDiff::withoutIgnored(const json &properties, const std::string &owner) const {
  if (!properties.is_array()) return properties;
  json kept = json::array();
  std::map<std::string, std::size_t> position;
  for (const json &property : properties) {
    if (!property.is_object()) {
      kept.push_back(property);
      continue;
    }
    const std::string name = property.value("name", "");
    if (ignoredProperties.count(name)) continue;
    json compared = property;
    if (ignoredValuesIn.count(owner + "/" + name)) compared.erase("value");
    const auto earlier = position.find(name);
    if (earlier != position.end()) {
      // The later duplicate takes the earlier one's slot: A=1, B=2, A=3 becomes A=3, B=2.
      kept[earlier->second] = compared;
    } else {
      position[name] = kept.size();
      kept.push_back(compared);
    }
  }
  return kept;
}

bool LibraryDiff::isSame(const std::string &key, const json &first, const json &second) const {
  if (first.is_number() && second.is_number()) {
    if (first.get<double>() == second.get<double>()) return true;
  } else if (first == second) {
    return true;
  }
  // Numbers that differ get here too, so a pair such as 0 and 1 can be declared the same; it
  // matches in either direction.
  for (const SameValue &same : sameValues) {
    if (same.key == key && ((first == same.a && second == same.b) ||
                            (first == same.b && second == same.a))) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> LibraryDiff::compare(const json &first, const json &second) const {
  std::vector<std::string> out;
  compareValues("", "", first, second, out);
  return out;
}

void LibraryDiff::compareValues(const std::string &path, const std::string &collection,
                                const json &first, const json &second,
                                std::vector<std::string> &out) const {
  if (first.is_object() && second.is_object()) {
    std::set<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.insert(it.key());
    for (auto it = second.begin(); it != second.end(); ++it) keys.insert(it.key());
    for (const std::string &key : keys) {
      if (ignoredKeys.count(key) || ignoredKeysIn.count(collection + "/" + key)) continue;
      // A missing key becomes null, so it equals an explicit null and is shown as "(none)".
      const json a = first.contains(key) ? first[key] : json();
      const json b = second.contains(key) ? second[key] : json();
      // Both sides must be empty boxes; an empty box against a missing key is still reported.
      if (emptyBoxKeys.count(key) && isEmptyBox(a) && isEmptyBox(b)) continue;
      if (key == "properties") {
        // The filter needs the owner's collection, while the recursion below it runs under
        // "properties".
        compareValues(path + "/" + key, key, withoutIgnored(a, collection),
                      withoutIgnored(b, collection), out);
      } else if (!a.is_structured() && !b.is_structured()) {
        if (!isSame(key, a, b)) out.push_back(path + "/" + key + ": " + show(a) + " -> " + show(b));
      } else {
        // Also taken when only one side is structured; the call then ends in the plain inequality
        // at its bottom and reports both sides whole.
        compareValues(path + "/" + key, key, a, b, out);
      }
    }
    return;
  }
  if (first.is_array() && second.is_array()) {
    compareArrays(path, collection, first, second, out);
    return;
  }
  // Numbers compare by value: 3 and 3.0 are the same coordinate.
  if (first.is_number() && second.is_number()) {
    if (first.get<double>() != second.get<double>()) {
      out.push_back(path + ": " + show(first) + " -> " + show(second));
    }
    return;
  }
  if (first != second) out.push_back(path + ": " + show(first) + " -> " + show(second));
}

void LibraryDiff::compareArrays(const std::string &path, const std::string &collection,
                                const json &first, const json &second,
                                std::vector<std::string> &out) const {
  std::map<std::string, const json *> firstIndex;
  std::map<std::string, const json *> secondIndex;
  const bool objects = !first.empty() || !second.empty();
  // Both sides must be keyed, or both go by position. Order does not count here: A, B against B, A
  // is no difference. An empty side counts as keyed, so the other side's elements are listed by
  // key.
  if (objects && keyed(first, firstIndex) && keyed(second, secondIndex)) {
    for (const auto &entry : firstIndex) {
      const auto match = secondIndex.find(entry.first);
      if (match == secondIndex.end()) {
        out.push_back(path + "/" + entry.first + ": only in the first");
      } else {
        // The collection stays the array's own, because an element's key is data and not a member
        // name.
        compareValues(path + "/" + entry.first, collection, *entry.second, *match->second, out);
      }
    }
    for (const auto &entry : secondIndex) {
      if (!firstIndex.count(entry.first)) {
        out.push_back(path + "/" + entry.first + ": only in the second");
      }
    }
    return;
  }
  const std::size_t common = std::min(first.size(), second.size());
  // Arrays of plain values (coordinates) read best whole.
  bool plain = true;
  for (const json &element : first) plain = plain && element.is_primitive();
  for (const json &element : second) plain = plain && element.is_primitive();
  if (plain) {
    // Unequal lengths differ at once; otherwise the loop stops at the first unequal element, and
    // [0, 1] equals [0.0, 1].
    bool same = first.size() == second.size();
    for (std::size_t i = 0; same && i < common; ++i) {
      same = first[i].is_number() && second[i].is_number()
                 ? first[i].get<double>() == second[i].get<double>()
                 : first[i] == second[i];
    }
    if (!same) out.push_back(path + ": " + show(first) + " -> " + show(second));
    return;
  }
  // With 3 elements against 5, positions 0 to 2 are compared and 3 and 4 are reported as only in
  // the second.
  for (std::size_t i = 0; i < common; ++i) {
    compareValues(path + "/" + std::to_string(i), collection, first[i], second[i], out);
  }
  for (std::size_t i = common; i < first.size(); ++i) {
    out.push_back(path + "/" + std::to_string(i) + ": only in the first: " + show(first[i]));
  }
  for (std::size_t i = common; i < second.size(); ++i) {
    out.push_back(path + "/" + std::to_string(i) + ": only in the second: " + show(second[i]));
  }
}

bool LibraryDiff::isEmptyBox(const json &box) {
  if (!box.is_array() || box.size() != 4) return false;
  for (const json &value : box)
    if (!value.is_number()) return false;
  // Both corners must coincide: [2, 5, 2, 5] is empty, but [2, 5, 2, 9] is not, though it has no
  // width.
  return box[0] == box[2] && box[1] == box[3];
}
