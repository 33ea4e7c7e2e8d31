// Compares two cells in the library file's form and lists what differs, one line per difference,
// as "<path>: <first> -> <second>". Elements that carry names are matched by name, so the paths
// read like /symbols/sym_1/ports/A/pin_type; properties the caller names are left out.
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

  std::vector<std::string> compare(const nlohmann::json &first, const nlohmann::json &second) const;

 private:
  void compareValues(const std::string &path, const nlohmann::json &first,
                     const nlohmann::json &second, std::vector<std::string> &out) const;
  void compareArrays(const std::string &path, const nlohmann::json &first,
                     const nlohmann::json &second, std::vector<std::string> &out) const;
  nlohmann::json withoutIgnored(const nlohmann::json &properties) const;
  static std::string show(const nlohmann::json &value);

  std::set<std::string> ignoredProperties;
  std::set<std::string> ignoredKeys;
};
