// The export of one cell as the host runs it, and into a directory a job keeps: what the export
// and round trip jobs share.
#pragma once

#include <set>
#include <string>
#include <vector>

class CellFileNames;
class KxStatus;
class LibraryStore;
class TqCell;
class TqLibDMPI;

class ComponentExport {
 public:
  // One export as the host runs it; false when the visitor's status failed. With written, the
  // names of the files the export wrote (its symbol files and map file), as its writes report.
  static bool exportCell(TqLibDMPI &dmpi, const std::string &library, const std::string &cell,
                         const std::string &part, const std::string &outDir, KxStatus &status,
                         std::set<std::string> *written = nullptr);
  // The name a cell's directory or a part's map file is written under (CellFileNames::spell).
  static std::string getComponentName(const std::string &name);

  // What one cell's export left in its directory.
  struct CellExport {
    bool done = false;
    int symbolFiles = 0;  // written, as the writes report them
    bool mapWritten = false;
    bool filesWritten = false;  // every file written, but what the cell lacks not all removed
    std::vector<std::string> removed;  // files of an earlier export the cell no longer has
    std::string failure;               // a reason no message of the system gives, empty when none
    std::string warning;  // what Windows would refuse of the names written, empty when nothing
  };
  // Exports the cell of the store under outDir/<cell>/ as it is now (ExportedComponent): what
  // every job that exports into a directory it keeps runs. names holds the cells judged with it
  // (CellFileNames): a cell refused there is refused before anything is written.
  static CellExport exportComponent(LibraryStore &store, TqCell *exported,
                                    const std::string &partName, const std::string &outDir,
                                    const CellFileNames &names, KxStatus &status);

 private:
  // Whether the cell (and an explicit part of another name) may be written under path, its
  // directory: false with result's failure when names refuses it; a warning in result's warning.
  static bool judgeNames(const CellFileNames &names, const std::string &cellName,
                         const std::string &partName, const std::string &path,
                         CellExport &result);
  // The same of the cell's symbol files in its directory path: two that would meet in one file
  // refuse the cell, naming both.
  static bool judgeSymbolNames(TqCell &exported, const std::string &path, CellExport &result);
  // The vendor names of the symbols an export of the cell writes, in the cell's order.
  static std::vector<std::string> getSymbolNames(TqCell &exported);
  // The names of the files an export of the cell writes: its symbol files and the part's map.
  static std::set<std::string> getFileNames(TqCell &exported, const std::string &partName);
};
