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
  // Where a cell stands in a saved file: the bytes of its object, as save wrote them.
  struct CellPlace {
    std::string path;
    unsigned long long offset = 0;
    unsigned long long size = 0;
  };
  using CellPlaces = std::unordered_map<std::string, CellPlace>;
  // As save, for a file that another save of the same run copies cells from and then removes:
  // each cell's place in it goes into placed (its path left empty), and it is not synced to disk,
  // as it does not outlive the run.
  static KxStatus *save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                        KxStatus *status, CellPlaces *placed);
  // As save, but a cell named in copied goes into the file as the bytes at its place, as another
  // save wrote them. Files saved by several processes so make one file, byte for byte what one
  // save of all the cells writes, without reading them into a model. A place that cannot be read
  // fails the save with its path and the reason.
  static KxStatus *save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                        KxStatus *status, const CellPlaces &copied);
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

 private:
  static KxStatus *write(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                         KxStatus *status, const CellPlaces *copied, CellPlaces *placed);
};
