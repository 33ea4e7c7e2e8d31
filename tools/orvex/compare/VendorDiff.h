// Compares a component with the one a round trip exported, in the vendor's terms: the symbol files
// of one name field by field, and the map files line by line. Both sides are first put into one
// comparable form (coordinates in grid units from the origin the import moved to, dots and lines
// as the export writes them, what the export writes afresh left out: docs/export.md, "Expected
// differences after a round trip"), and that form is compared as LibraryDiff compares cells, so
// the lines read like /symbols/nand2/pins/A/properties/PIN/height: 0.5 -> 0.52.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class VendorDiff {
 public:
  // hostGrid: host units per vendor grid unit, by which the import snapped the origin's move.
  explicit VendorDiff(int grid) : hostGrid(grid) {}

  // A map file that does not exist is compared as absent. Throws ToolError for a symbol file
  // that cannot be read as JSON.
  std::vector<std::string> compare(const std::string &originalDir, const std::string &originalMap,
                                   const std::string &exportedDir,
                                   const std::string &exportedMap) const;

 private:
  // The comparable form of one symbol file.
  nlohmann::json viewSymbol(const std::string &name, const nlohmann::json &file) const;
  // The map lines that carry data, keyword upper-cased, fields unquoted and one space apart.
  static nlohmann::json viewMap(const std::string &text);
  nlohmann::json viewComponent(const std::string &dir, const std::string &mapFile) const;
  // Leaves out of both what only one side may hold: the pin type properties the export adds and
  // an extent neither file declares.
  static void dropAdded(nlohmann::json &original, nlohmann::json &exported);

  int hostGrid;
};
