// The library database as a job of the fault sweep: the host putting an imported cell into a
// database that holds an older cell, in one transaction, as the tool does after an import. The
// database's file system makes its writes and syncs through the host's copy of the common unit,
// so the host's write faults fail them; whatever fails, the database must be whole and hold the
// older cells or the new ones.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "SweepJobs.h"
#include "TqCell.h"
#include "TqLibrary.h"
#include "TqLibraryStore.h"

namespace sweep {

class DatabaseSaveJob : public ImportedCellJob {
 public:
  DatabaseSaveJob() { dir = scratchDir("sweep-database-" + processTag()); }
  const char *name() const override { return "database"; }
  void prepare() override {
    // The last run's store closes here, before the faults are armed: its close moves the journal
    // into the database, SQLite's own work, which loses nothing when it fails.
    store.reset();
    ImportedCellJob::prepare();
    freshDir(dir);
    TqLibraryStore older;
    KxStatus status;
    TqCell cell("older");
    if (older.openForWriting(path(), true, kLibrary, &status) &&
        older.beginWrite(false, {}, &status) == TqLibraryStore::Begin::Begun &&
        older.putCell(cell, "", "older", &status)) {
      older.commit(&status);
    }
    olderFacts = factsOf(path());
  }
  void run(Outcome &out) override {
    store = std::make_unique<TqLibraryStore>();
    const TqLibrary *library = dmpi->findLibrary(kLibrary);
    const TqCell *cell = library != nullptr ? library->findCell(kCell) : nullptr;
    if (cell != nullptr && store->openForWriting(path(), false, kLibrary, &out.status) &&
        store->beginWrite(false, {}, &out.status) == TqLibraryStore::Begin::Begun &&
        store->putCell(*cell, "", kComponent, &out.status)) {
      store->commit(&out.status);
    }
    out.facts = factsOf(path());
    dmpi.reset();
  }
  const std::vector<std::string> &getOlderFacts() const { return olderFacts; }

  ~DatabaseSaveJob() override { store.reset(); }

 private:
  std::string path() const { return dir + "/lib.db"; }

  // The answer of PRAGMA integrity_check and each cell's name and content, read through SQLite's
  // own file system (the faults do not reach it) by a reader that writes nothing.
  static std::vector<std::string> factsOf(const std::string &file) {
    std::vector<std::string> facts;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      facts.push_back(std::string("unreadable: ") + sqlite3_errmsg(db));
      sqlite3_close_v2(db);
      return facts;
    }
    for (const char *sql : {"PRAGMA integrity_check", "SELECT name, content FROM cells ORDER BY position"}) {
      sqlite3_stmt *statement = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        facts.push_back(std::string(sql) + ": " + sqlite3_errmsg(db));
        continue;
      }
      while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
          const void *data = sqlite3_column_blob(statement, c);
          if (data != nullptr) {
            row.append(static_cast<const char *>(data),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
          }
          row += '|';
        }
        facts.push_back(row);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return facts;
  }

  std::unique_ptr<TqLibraryStore> store;
  std::vector<std::string> olderFacts;
};

}  // namespace sweep
