/*
 * Builds the list of components an import run works through, either from directories on the
 * command line or from the rows of a catalog. Each way checks that its input can be read before it
 * makes an item, and reports trouble by throwing ToolError. Directories are expanded into
 * components first, because only then is it known whether a single cell name or map file can
 * apply. A catalog brings its own cell and map with each row.
 */
#include "ImportPlan.h"

#include <CLI/CLI.hpp>

#include "CatalogTable.h"
#include "ComponentImport.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "LibraryDirectory.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

void ImportPlan::addCellOptions(CLI::App &command, std::string &cell, std::string &mapFile) {
  command
      .add_option("--cell", cell, "cell name, one component only (default: the directory's name)")
      ->type_name("NAME");
  command
      .add_option("--map", mapFile,
                  "map file, one component only (default: COMPONENT_DIR/<cell>.map)")
      ->type_name("FILE");
}

std::vector<ImportItem> ImportPlan::fromDirectories(const std::vector<std::string> &dirs,
                                                    const std::string &cell,
                                                    const std::string &mapFile) {
  std::vector<std::string> components;
  for (const std::string &given : dirs) {
    ToolPaths::checkReadableDirectory(given);
    for (std::string &component : LibraryDirectory::expand(ToolPaths::getComponentPath(given))) {
      components.push_back(std::move(component));
    }
  }
  // Counted after the expansion: one library directory with three components counts as 3 and is
  // refused with --cell, while a library holding a single component is accepted.
  if (components.size() > 1 && (!cell.empty() || !mapFile.empty())) {
    throw ToolError("--cell and --map name the cell of one component; " +
                    std::to_string(components.size()) + " components given");
  }
  if (!mapFile.empty()) ToolPaths::checkReadableFile(mapFile);
  std::vector<ImportItem> items;
  for (const std::string &component : components) {
    // An empty mapFile stays empty in the item; the default name depends on the cell and is worked
    // out where the files are listed.
    ImportItem item{component, cell.empty() ? ComponentImport::getDefaultCell(component) : cell,
                    mapFile, component};
    if (item.cell.empty()) {
      throw ToolError("no cell name can be made of " + component + ": give --cell");
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<ImportItem> ImportPlan::fromCatalog(const std::string &catalogFile,
                                                ToolContext &context) {
  ToolPaths::checkReadableFile(catalogFile);
  KxStatus status;
  KxTableEx table;
  const bool read = CatalogTable::read(catalogFile, table, status);
  // Shown before the throw, since the error below names only the command that gives the reason,
  // not the reason itself.
  context.getMessages().showStatus(status);
  if (!read) {
    throw ToolError("the catalog " + catalogFile + " could not be read (orvex catalog " +
                    catalogFile + " says why)");
  }
  std::vector<ImportItem> items;
  // The catalog reader fills rows from 2: key, component directory, map file, value.
  for (int row = 2; row < table.getRowCount(); ++row) {
    KxString key;
    KxString component;
    KxString map;
    table.getCellText(row, 1, key);
    table.getCellText(row, 2, component);
    table.getCellText(row, 3, map);
    items.push_back(ImportItem{component.c_str(), key.c_str(), map.c_str(),
                               "catalog entry \"" + std::string(key.c_str()) + "\""});
  }
  return items;
}
