// The symbol file, format "ddp-symbol" version 1: strict reading (unknown keys and wrong types are
// errors naming the file and the place) and byte-stable writing (fixed key order, doubles that
// read back to the same value).
#pragma once

#include "DdpSimSymbol.h"

#include <string>

class DdpSimSymbolFile {
 public:
  // `file` names the file in error messages; throws DdpSimError.
  static DdpSimSymbol parse(const std::string &text, const std::string &file);
  // The same through the JSON tree alone, without the one-pass reader that parse tries first.
  static DdpSimSymbol parseTree(const std::string &text, const std::string &file);
  static DdpSimSymbol read(const std::string &file);
  static std::string format(const DdpSimSymbol &symbol);
};
