// A host library kept in an SQLite database (docs/host-library-file.md, "The library database"):
// one row per cell in the compact encoding, listed without decoding, loaded one at a time, and
// written in a transaction that is also the library's lock (write-ahead journal: readers never
// wait for it). Failures are messages of the data model's group naming the database's path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OrvexExport.h"

class KxStatus;
class TqCell;
class TqLibrary;
struct sqlite3;

class HOST_API TqLibraryStore {
 public:
  // What the database keeps beside a cell's encoding: the counts a listing shows, and two texts
  // of the application's, a line about the cell and where it came from.
  struct CellEntry {
    std::string name;
    long symbols = 0;
    long pins = 0;
    long graphics = 0;
    long parts = 0;
    std::string summary;
    std::string source;
  };
  enum class Begin { Begun, Busy, Failed };

  TqLibraryStore();
  ~TqLibraryStore();  // rolls back what was not committed, and closes
  TqLibraryStore(const TqLibraryStore &) = delete;
  TqLibraryStore &operator=(const TqLibraryStore &) = delete;

  // Whether the file at path begins as every SQLite database does.
  static bool isDatabase(const std::string &path);

  // Opens the library database at path for reading, in a read transaction held until the store
  // goes: what it reads is one commit. A file that is no SQLite database, a database of another
  // application or another format version are refused with the path; nothing is written to them.
  bool openForReading(const std::string &path, KxStatus *status);
  // Opens it for writing; mayCreate: when nothing is there, the first write makes a database
  // holding an empty library named newName. Checked as for reading at the first write.
  bool openForWriting(const std::string &path, bool mayCreate, const std::string &newName,
                      KxStatus *status);
  // Takes the library's lock: a write transaction, held until commit or rollback. Busy when
  // another holds it and wait is false; when wait is true, waiting is called once before
  // waiting for it. Makes the database of openForWriting when it is still empty.
  Begin beginWrite(bool wait, const std::function<void()> &waiting, KxStatus *status);
  bool commit(KxStatus *status);
  void rollback();

  const std::string &getPath() const { return path; }
  const std::string &getLibraryName() const { return libraryName; }
  // The library's properties onto library.
  bool loadProperties(TqLibrary &library, KxStatus *status);
  bool setProperties(const TqLibrary &library, KxStatus *status);
  // Every cell's entry, in the library's order, without its encoding.
  bool listCells(std::vector<CellEntry> &out, KxStatus *status);
  // Reads the cell into library (in place of one of its name); found false, and no message,
  // when the database has no such cell.
  bool loadCell(const std::string &name, TqLibrary &library, bool &found, KxStatus *status);
  // In a write transaction: the cell takes the place of the one of its name, or goes last.
  bool putCell(const TqCell &cell, const std::string &summary, const std::string &source,
               KxStatus *status);
  bool removeCell(const std::string &name, KxStatus *status);
  // The library's text as the library file of the same cells is, byte for byte, handed to write
  // in pieces of about a cell each, decoding one cell at a time; false with the reason (or
  // when write says false, which it explains itself).
  bool dump(const std::function<bool(const std::string &)> &write, KxStatus *status);
  // In a write transaction: the named cells of another library database, as it encodes them,
  // each in the place of one of its name or last, in the order given.
  bool copyCells(const std::string &from, const std::vector<std::string> &names,
                 KxStatus *status);

 private:
  bool open(const std::string &file, int flags, KxStatus *status);
  // Refuses a database that is not a library; a writer makes the library in an empty one (made).
  bool checkLibrary(bool writing, bool &made, KxStatus *status);
  // BEGIN IMMEDIATE, waiting (once told) or not.
  Begin takeLock(bool wait, const std::function<void()> &waiting, KxStatus *status);
  bool createLibrary(KxStatus *status);
  bool putEncoded(const CellEntry &entry, const std::string &content, KxStatus *status);
  bool fail(KxStatus *status, bool writing, const std::string &reason);
  bool exec(const char *sql, KxStatus *status, bool writing);

  sqlite3 *db = nullptr;
  std::string path;
  std::string libraryName;
  std::string newLibraryName;
  bool mayCreate = false;
  bool checked = false;
  bool inTransaction = false;
  bool waited = false;  // the writer has said it waits, and now waits without end
};
