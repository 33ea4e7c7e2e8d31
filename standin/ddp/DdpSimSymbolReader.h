// A one-pass reader of symbol files in the plain form the stand-in writes, straight into the symbol
// model. It accepts only what the full parser would accept to the same model; anything else
// (errors, escapes it does not know, duplicate keys, other key orders) is left to the full parser,
// which then gives the file's message.
#pragma once

#include "DdpSimSymbol.h"

#include <string>

class DdpSimSymbolReader {
 public:
  // True with `symbol` filled when the text was read; false leaves the text to the full parser.
  static bool read(const std::string &text, DdpSimSymbol &symbol);
};
