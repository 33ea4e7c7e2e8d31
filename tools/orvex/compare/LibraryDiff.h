// Compares two cells in the library file's form and lists what differs, one line per difference,
// as "<path>: <first> -> <second>". Elements that carry names are matched by name, so the paths
// read like /symbols/sym_1/ports/A/pin_type; properties the caller names are left out, and of
// properties that share a name only the last counts (the vendor side keeps one of a name).
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

class LibraryDiff {
 public:
  LibraryDiff() = default;
  // Properties of these names are not compared, wherever they are.
  void ignoreProperty(const std::string &name) { ignoredProperties.insert(name); }
  // Keys of these names are not compared, wherever they are.
  void ignoreKey(const std::string &key) { ignoredKeys.insert(key); }
  // The key is not compared in objects held under collection ("ports" for the elements of a
  // ports array, "display" for a display object).
  void ignoreKeyIn(const std::string &collection, const std::string &key) {
    ignoredKeysIn.insert(collection + "/" + key);
  }
  // Values a and b of key count as the same (a value the round trip is known to change).
  void treatAsSame(const std::string &key, const nlohmann::json &a, const nlohmann::json &b) {
    sameValues.push_back({key, a, b});
  }

  // The value of the property name held by the objects of collection is not compared (their
  // display still is): a port's "PIN" spells the port's name, which is compared as the port's.
  void ignorePropertyValueIn(const std::string &collection, const std::string &name) {
    ignoredValuesIn.insert(collection + "/" + name);
  }
  // Boxes under key ([x1, y1, x2, y2]) without area count as the same wherever they lie: an
  // empty box is no box, and moving the symbol moves it.
  void treatEmptyBoxesAsSame(const std::string &key) { emptyBoxKeys.insert(key); }

  std::vector<std::string> compare(const nlohmann::json &first, const nlohmann::json &second) const;

 private:
  struct SameValue {
    std::string key;
    nlohmann::json a;
    nlohmann::json b;
  };

  // collection: the key the compared values are held under.
  void compareValues(const std::string &path, const std::string &collection,
                     const nlohmann::json &first, const nlohmann::json &second,
                     std::vector<std::string> &out) const;
  void compareArrays(const std::string &path, const std::string &collection,
                     const nlohmann::json &first, const nlohmann::json &second,
                     std::vector<std::string> &out) const;
  bool isSame(const std::string &key, const nlohmann::json &first,
              const nlohmann::json &second) const;
  // owner: the collection the properties' owner is held in.
  nlohmann::json withoutIgnored(const nlohmann::json &properties, const std::string &owner) const;
  static std::string show(const nlohmann::json &value);
  static bool isEmptyBox(const nlohmann::json &box);

  std::set<std::string> ignoredProperties;
  std::set<std::string> ignoredKeys;
  std::set<std::string> ignoredKeysIn;
  std::set<std::string> emptyBoxKeys;
  std::set<std::string> ignoredValuesIn;
  std::vector<SameValue> sameValues;
};
