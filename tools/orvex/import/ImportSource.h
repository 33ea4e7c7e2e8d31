// Where an imported cell came from, as a library database keeps it beside the cell: the
// translation that made it (the tool's version and the options that change what it makes) and
// each file the import read, the symbol files and the map file, with its size, time and digest.
// An update compares it with the files there now: sizes and times first, the digests only of the
// files whose time changed, so that an update of an unchanged library reads no symbol file.
#pragma once

#include <string>

#include "ImportItem.h"

class ImportSource {
 public:
  // The record of item's files as they are now, as text.
  static std::string describe(const ImportItem &item);
  // Whether item's files are byte for byte those recorded, under the same translation.
  static bool isUnchanged(const ImportItem &item, const std::string &recorded);
  // The component directory recorded; empty when there is none.
  static std::string getComponent(const std::string &recorded);
  static std::string getTranslation();
};
