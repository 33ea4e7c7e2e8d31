// A host library file held open by the tool: loaded into (or created in) a data model, saved back
// through a temporary file, and read back as the canonical text the library file format defines.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"

class FileLock;
class TqCell;
class TqLibrary;
class ToolMessageSink;

class LibraryStore {
 public:
  // What a cell holds, for summaries.
  struct Counts {
    long symbols = 0;
    long pins = 0;
    long graphics = 0;
    long parts = 0;
    Counts &operator+=(const Counts &other);
  };

  explicit LibraryStore(std::string path);
  ~LibraryStore();  // releases the lock
  LibraryStore(const LibraryStore &) = delete;
  LibraryStore &operator=(const LibraryStore &) = delete;

  // Locks the library file against other orvex processes until this store is gone; taken before
  // the load and held past the save, so that two runs that both save never lose one's work.
  // Waits while another holds it (saying so on standard error when that is a terminal), or
  // with wait false throws ToolError at once. Throws ToolError when the lock cannot be taken.
  void lock(bool wait);

  // Loads the file when it exists, else makes an empty library named name (the file's stem when
  // name is empty). Throws ToolError for an unreadable or malformed file, or a file whose library
  // is not the one named.
  void openOrCreate(const std::string &name);
  // Loads the file, which must exist. Throws ToolError as above.
  void openExisting(const std::string &name);
  // An empty library of that name, held in memory only.
  void createInMemory(const std::string &name);
  // Saves the library; false when it cannot, with the host's reasons in status.
  bool save(KxStatus &status);
  // The same with each cell's place in the file written noted in placed, or with the cells named
  // in copied saved as the bytes at their places (TqLibraryFile).
  bool save(KxStatus &status, TqLibraryFile::CellPlaces *placed);
  bool save(KxStatus &status, const TqLibraryFile::CellPlaces &copied);

  TqLibDMPI &getDmpi() { return *dmpi; }
  // After a save, when the process is about to end: the data model is left to the operating
  // system instead of being taken apart, unless ORVEX_FULL_RELEASE is set (as the memory checks
  // set it) or the build has a leak checker.
  void keepModelAtExit();
  static bool isFullReleaseAsked();
  const std::string &getName() const { return name; }
  const std::string &getPath() const { return path; }
  TqLibrary *getLibrary() const;
  TqCell *findCell(const std::string &cell) const;
  // The names of the library's cells, in its order.
  std::vector<std::string> getCellNames() const;
  // The cell in the library file's form, null when the library lacks it.
  nlohmann::json dumpCell(const std::string &cell) const;

  static Counts countCell(const nlohmann::json &cell);
  // The same counts read from the data model; zero for a null cell.
  static Counts countCell(const TqCell *cell);

 private:
  void load(const std::string &requested);
  // Throws ToolError unless path is a regular file, a link to one or nothing yet: a device or
  // FIFO there would be read as a library, or written and never saved. onlyRead: said as for an
  // input ("cannot read PATH: is a directory").
  void refuseNonFile(bool onlyRead) const;

  std::string path;
  std::string name;
  std::unique_ptr<TqLibDMPI> dmpi;
  std::unique_ptr<FileLock> fileLock;
};
