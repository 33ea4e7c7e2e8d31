// One component an import run takes in: where it is, the cell it becomes and its map file, and
// where it was named (a directory given, or a catalog entry).
#pragma once

#include <string>

struct ImportItem {
  std::string component;  // the component directory; empty for a catalog entry without one
  std::string cell;
  std::string mapFile;  // empty: <component>/<cell>.map
  std::string source;   // as the summary names it: the directory, or `catalog entry "KEY"`
};
