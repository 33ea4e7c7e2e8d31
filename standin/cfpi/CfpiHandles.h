// The objects behind the catalog library's opaque handles: a loaded catalog, its entries and
// properties, and the iterators handed out over them.
#pragma once

#include "CfpiEntryPoints.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct CfPropertyT {
  std::string name;
  std::vector<std::string> values;
};

struct CfEntryT {
  bool hasKey = false;
  std::string key;
  std::vector<std::unique_ptr<CfPropertyT>> properties;
};

struct CfCatalogT {
  std::string path;
  std::vector<std::unique_ptr<CfEntryT>> entries;
};

// An iterator holds plain pointers into its catalog, so it must not outlive it: the session frees
// iterators no later than their catalogs.
struct CfItrT {
  enum class Kind { Entries, Properties, Values };
  Kind kind = Kind::Entries;
  std::vector<CfEntryT *> entries;
  std::vector<CfPropertyT *> properties;
  std::vector<const std::string *> values;
  std::size_t position = 0;

  std::size_t size() const {
    switch (kind) {
      case Kind::Entries: return entries.size();
      case Kind::Properties: return properties.size();
      case Kind::Values: return values.size();
    }
    return 0;
  }
};
