// A map line's fields as the import splits them: every quote deleted first, then fields at runs
// of blanks (a tab is a blank), the keyword first (docs/map-file.md, "How a line is split").
#pragma once

#include <string>
#include <vector>

class MapLineFields {
 public:
  explicit MapLineFields(const std::string &line);

  // Field n (1 is the keyword); empty when the line has fewer.
  std::string field(int n) const;
  bool has(int n) const { return n >= 1 && static_cast<std::size_t>(n) <= fields.size(); }
  const std::vector<std::string> &all() const { return fields; }

 private:
  std::vector<std::string> fields;
};
