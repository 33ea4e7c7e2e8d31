// Reads a catalog file (JSON, format "cfpi-catalog", version 1) into the library's objects, refusing
// anything that does not have exactly that shape.
#pragma once

#include "CfpiHandles.h"

#include <memory>
#include <string>

class CfpiCatalogFile {
 public:
  // The loaded catalog, or null with the reason in `problem` when the file is missing, unreadable
  // or malformed.
  static std::unique_ptr<CfCatalogT> read(const std::string &path, std::string &problem);
};
