// A host library held open by the tool, in either of its forms: a path ending in .json is the
// library file, loaded whole into a data model and saved back through a temporary file; any other
// path is the library database, whose cells are loaded into the model one at a time as they are
// asked for, and written one at a time in the run's transaction (TqLibraryStore).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"
#include "TqLibraryStore.h"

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
  ~LibraryStore();  // releases the lock; a database's transaction not saved is rolled back
  LibraryStore(const LibraryStore &) = delete;
  LibraryStore &operator=(const LibraryStore &) = delete;

  // Whether path names the library file (it ends in .json) rather than a database.
  static bool isFilePath(const std::string &path);
  bool isDatabase() const { return !isFilePath(path); }

  // Locks the library against other orvex processes until this store is gone; taken before
  // the load and held past the save, so that two runs that both save never lose one's work.
  // Waits while another holds it (saying so on standard error when that is a terminal), or
  // with wait false throws ToolError at once. Throws ToolError when the lock cannot be taken.
  // A library file's lock is a file beside it; a database's is its write transaction, taken by
  // openOrCreate.
  void lock(bool wait);

  // Loads the file when it exists, else makes an empty library named name (the file's stem when
  // name is empty). Throws ToolError for an unreadable or malformed file, or a file whose library
  // is not the one named.
  void openOrCreate(const std::string &name);
  // Loads the file, which must exist. Throws ToolError as above.
  void openExisting(const std::string &name);
  // An empty library of that name, held in memory only.
  void createInMemory(const std::string &name);
  // Saves the library; false when it cannot, with the host's reasons in status. A database's
  // save commits the cells put since it was opened.
  bool save(KxStatus &status);
  // The same with each cell's place in the file written noted in placed, or with the cells named
  // in copied saved as the bytes at their places (TqLibraryFile).
  bool save(KxStatus &status, TqLibraryFile::CellPlaces *placed);
  bool save(KxStatus &status, const TqLibraryFile::CellPlaces &copied);

  TqLibDMPI &getDmpi() { return *dmpi; }
  // The database a database's store holds open (isDatabase()).
  TqLibraryStore &getDatabase() const { return *database; }
  // After a save, when the process is about to end: the data model is left to the operating
  // system instead of being taken apart, unless ORVEX_FULL_RELEASE is set (as the memory checks
  // set it) or the build has a leak checker.
  void keepModelAtExit();
  static bool isFullReleaseAsked();
  const std::string &getName() const { return name; }
  const std::string &getPath() const { return path; }
  TqLibrary *getLibrary() const;
  // The cell of the library; a database's is loaded into the model when first asked for. Null
  // when the library has none; throws ToolError when a database's cell cannot be read.
  TqCell *findCell(const std::string &cell) const;
  // The cell in the library file's form, null when the library lacks it.
  nlohmann::json dumpCell(const std::string &cell) const;
  // The names of the library's cells, in order; a database's read without decoding a cell.
  std::vector<std::string> getCellNames() const;
  // A database's cell loaded by findCell is let go again (a file's cells stay).
  void releaseCell(const std::string &cell);
  // The database's entries of the cells, as kept beside them; throws ToolError.
  std::vector<TqLibraryStore::CellEntry> listCells() const;
  // A cell the model's library holds after an import goes into the database's transaction,
  // with the line list shows of it and where it came from, and leaves the model. Nothing for a
  // library file, which saves its model whole. False with the host's reasons in status.
  bool putCell(const std::string &cell, const std::string &source, KxStatus &status);
  bool removeCell(const std::string &cell, KxStatus &status);
  // The cells of another library database (a worker's), as it encodes them, in order.
  bool copyCells(const std::string &from, const std::vector<std::string> &cells,
                 KxStatus &status);

  static Counts countCell(const nlohmann::json &cell);
  // The same counts read from the data model; zero for a null cell.
  static Counts countCell(const TqCell *cell);

 private:
  void load(const std::string &requested);
  // Throws ToolError unless path is a regular file, a link to one or nothing yet: a device or
  // FIFO there would be read as a library, or written and never saved. onlyRead: said as for an
  // input ("cannot read PATH: is a directory").
  void refuseNonFile(bool onlyRead) const;
  // Throws ToolError unless path is a database, or nothing (mayBeNew) or an empty file.
  void refuseNonDatabase(bool mayBeNew) const;
  void openDatabase(const std::string &requested, bool forWriting);
  // Throws ToolError unless the library is the one requested (when one is).
  void checkName(const std::string &requested, const std::string &held) const;

  std::string path;
  std::string name;
  std::unique_ptr<TqLibDMPI> dmpi;
  std::unique_ptr<FileLock> fileLock;
  std::unique_ptr<TqLibraryStore> database;
  bool waitForLock = true;
  bool createdFile = false;  // the database did not exist before this store opened it
  bool saved = false;
};
