// One cell of the host library file on its own, for the library database: its entry's text as a
// save writes it, and a cell read from a parsed entry as a load reads it (TqLibraryFile.cpp).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class TqCell;
class TqLibrary;
class TqDbObject;

namespace TqLibraryFileCells {

// The cell's entry in "cells" as a save writes it, without the indentation of its level; throws
// std::exception for a text that is not UTF-8, which a save refuses too.
std::string writeCell(const TqCell &cell);
// The library's properties as the file's top level holds them: {"properties": [...]}.
std::string writeProperties(const TqDbObject &object);
// Reads entry into library as a load reads an entry of "cells" (a cell of that name there is
// replaced); false with where (a JSON pointer below base) and what in error.
bool readCell(const nlohmann::ordered_json &entry, TqLibrary &library, const std::string &base,
              std::string &error);
// Reads {"properties": [...]} onto object; false with the reason in error.
bool readProperties(const nlohmann::ordered_json &holder, TqDbObject &object, std::string &error);

}  // namespace TqLibraryFileCells
