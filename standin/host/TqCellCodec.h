// The compact encoding of a cell in the library database: the cell's entry of the library file,
// its member names replaced by one-character codes, in CBOR (docs/host-library-file.md).
#pragma once

#include <string>

#include "OrvexExport.h"

class TqCell;
class TqLibrary;

class HOST_API TqCellCodec {
 public:
  // The cell's encoding into out; false with the reason in error (a text that is not UTF-8, as
  // a save of the library file refuses it).
  static bool encode(const TqCell &cell, std::string &out, std::string &error);
  // Reads an encoding into library (a cell of its name there is replaced); false with the place
  // (a JSON pointer below base) and the reason in error, the library as it was.
  static bool decode(const std::string &data, TqLibrary &library, const std::string &base,
                     std::string &error);
  // The library's properties, encoded and read the same way.
  static bool encodeProperties(const TqLibrary &library, std::string &out, std::string &error);
  static bool decodeProperties(const std::string &data, TqLibrary &library, std::string &error);
};
