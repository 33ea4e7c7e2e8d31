// The host library file: a library saved as pretty-printed JSON in a stable order (see
// docs/host-library-file.md), loaded back into a TqLibDMPI, and compared in canonical form.
#pragma once

#include <string>
#include <unordered_map>

#include "KxString.h"

class KxStatus;
class TqCell;
class TqLibDMPI;
class TqLibrary;

class HOST_API TqLibraryFile {
 public:
  // Writes the named library of dmpi to path through a temporary file renamed into place, so a
  // failed save leaves an earlier file intact. Returns status, marked with a message on failure.
  static KxStatus *save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                        KxStatus *status);
  // Texts of cells as a saved library file holds them, by cell name.
  using CellTexts = std::unordered_map<std::string, std::string>;
  // As save, but a cell whose name is in written goes into the file as that text, as it stands:
  // the text another save wrote for it (readCellTexts). Files saved by several processes so make
  // one file, byte for byte what one save of all the cells writes, without a model of them.
  static KxStatus *save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                        KxStatus *status, const CellTexts &written);
  // The cells of a file save wrote, each as its text stands in the file. False, with a status
  // message naming the file, when it cannot be read or is not laid out as save lays it out.
  static bool readCellTexts(const char *path, CellTexts &cells, KxStatus *status);
  // Reads path into dmpi: the library replaces one of the same name. A file that cannot be read
  // or is malformed is a status message naming the file and the position (line, column, or the
  // offending member); dmpi and the file are left as they were. A file the model cannot hold (a
  // port map of a port no symbol of its cell holds, a pin type the host has no id for) is
  // malformed. libraryName, when not null, receives the library's name.
  static KxStatus *load(TqLibDMPI &dmpi, const char *path, KxStatus *status,
                        KxString *libraryName = nullptr);
  // The canonical text of a library, exactly what save writes: equal texts, equal libraries. A
  // text that is not UTF-8 (which save refuses) stands in it with its bytes as they are.
  static KxString dump(const TqLibrary &library);
  // One cell of that text, as it stands in the library's "cells".
  static KxString dumpCell(const TqCell &cell);
  static bool isEqual(const TqLibrary &a, const TqLibrary &b);
};
