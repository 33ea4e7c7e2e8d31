// The components of an import run, in the order they are imported: the directories given (a
// library directory standing for its components, in byte order of their names), or the entries
// of a catalog that name a component directory.
#pragma once

#include <string>
#include <vector>

#include "ImportItem.h"

class ToolContext;
namespace CLI {
class App;
}  // namespace CLI

class ImportPlan {
 public:
  // --cell and --map, which name the cell of the one component given, for the jobs that take
  // components as the import does.
  static void addCellOptions(CLI::App &command, std::string &cell, std::string &mapFile);
  // cell and mapFile, when given, name the cell of the one component there must then be.
  // Throws ToolError for an unreadable directory or a cell name that cannot be made.
  static std::vector<ImportItem> fromDirectories(const std::vector<std::string> &dirs,
                                                 const std::string &cell,
                                                 const std::string &mapFile);
  // Every entry of the catalog, in catalog order: the key is the cell, the entry's map file the
  // map. An entry without a component directory comes back with an empty component, to be
  // listed as skipped. Throws ToolError when the catalog cannot be read, after its messages.
  static std::vector<ImportItem> fromCatalog(const std::string &catalogFile, ToolContext &context);
};
