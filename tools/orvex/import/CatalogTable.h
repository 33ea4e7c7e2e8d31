// A component catalog read into the host's table, as the host asks for it: what the catalog job
// writes out and an import run takes its components from.
#pragma once

#include <string>

class KxStatus;
class KxTableEx;

class CatalogTable {
 public:
  // The catalog read into table by the system's reader, as the host asks for it (the library's
  // own path type, no open option); false when status failed.
  static bool read(const std::string &catalogFile, KxTableEx &table, KxStatus &status);
};
