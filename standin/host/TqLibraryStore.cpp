#include "TqLibraryStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxStatus.h"
#include "SystemCalls.h"
#include "TqCell.h"
#include "TqCellCodec.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"
#include "KxString.h"
#include "TqLibrary.h"
#include "TqPartElectrical.h"
#include "TqStoreFileSystem.h"
#include "TqSymbol.h"

namespace {

// "KxLb": marks a database as a host library, so that another application's is refused.
const int kApplicationId = 0x4b784c62;
const int kFormatVersion = 1;
const int kReadWait = 10000;  // ms a reader waits out the short locks of a writer's checkpoint

const char *const kSchema =
    "CREATE TABLE library (name TEXT NOT NULL, properties BLOB NOT NULL);"
    "CREATE TABLE cells (position INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
    " symbols INTEGER NOT NULL, pins INTEGER NOT NULL, graphics INTEGER NOT NULL,"
    " parts INTEGER NOT NULL, summary TEXT NOT NULL, source TEXT NOT NULL,"
    " content BLOB NOT NULL);";

// One prepared statement, finalized on every way out.
class Statement {
 public:
  Statement(sqlite3 *db, const char *sql) {
    prepared = sqlite3_prepare_v2(db, sql, -1, &handle, nullptr);
  }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  bool ok() const { return prepared == SQLITE_OK; }
  void bind(int index, const std::string &text) {
    sqlite3_bind_text(handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bindBlob(int index, const std::string &data) {
    sqlite3_bind_blob(handle, index, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
  }
  void bind(int index, long value) { sqlite3_bind_int64(handle, index, value); }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return sqlite3_step(handle); }
  std::string text(int column) const {
    const void *data = sqlite3_column_blob(handle, column);
    const int size = sqlite3_column_bytes(handle, column);
    return data != nullptr ? std::string(static_cast<const char *>(data), static_cast<std::size_t>(size)) : std::string();
  }
  void reset() {
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
  }
  long number(int column) const { return static_cast<long>(sqlite3_column_int64(handle, column)); }

 private:
  sqlite3_stmt *handle = nullptr;
  int prepared;
};

// A cell's row as the listing and the copy select it: name, the four counts, summary, source.
TqLibraryStore::CellEntry entryOf(const Statement &select) {
  TqLibraryStore::CellEntry entry;
  entry.name = select.text(0);
  entry.symbols = select.number(1);
  entry.pins = select.number(2);
  entry.graphics = select.number(3);
  entry.parts = select.number(4);
  entry.summary = select.text(5);
  entry.source = select.text(6);
  return entry;
}

void report(KxStatus *status, const char *number, const std::string &path,
            const std::string &reason) {
  TqLibDMPI::registerMessages();
  KxMessage message(TqLibDMPI::MessageGroup, number, path.c_str(), reason.c_str());
  if (status != nullptr) {
    status->addMessage(new KxMessage(message));
    status->markFailure();
  }
  KxMessageSink::record(message);
}

void countCell(const TqCell &cell, TqLibraryStore::CellEntry &entry) {
  for (int s = 0; s < cell.getSymbolCount(); ++s) {
    const TqSymbol *symbol = cell.getSymbolAt(s);
    ++entry.symbols;
    entry.pins += symbol->getPortCount();
    entry.graphics += symbol->getGraphicCount();
  }
  entry.parts = cell.getPartCount();
}

}  // namespace

TqLibraryStore::TqLibraryStore() = default;

TqLibraryStore::~TqLibraryStore() {
  rollback();
  if (db != nullptr) sqlite3_close_v2(db);
}

bool TqLibraryStore::isDatabase(const std::string &file) {
  std::FILE *in = SystemCalls::openForReading(file.c_str());
  if (in == nullptr) return false;
  char header[16] = {};
  const std::size_t got = SystemCalls::read(header, sizeof header, in);
  SystemCalls::closeReading(in);
  return got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

bool TqLibraryStore::fail(KxStatus *status, bool writing, const std::string &reason) {
  report(status, writing ? "115" : "114", path,
         reason.empty() && db != nullptr ? sqlite3_errmsg(db) : reason);
  return false;
}

bool TqLibraryStore::exec(const char *sql, KxStatus *status, bool writing) {
  char *error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  const std::string reason = error != nullptr ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  return fail(status, writing, reason);
}

bool TqLibraryStore::open(const std::string &file, int flags, KxStatus *status) {
  path = file;
  const int code =
      sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, TqStoreFileSystem::getName());
  if (code != SQLITE_OK) {
    const std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close_v2(db);
    db = nullptr;
    return fail(status, (flags & SQLITE_OPEN_CREATE) != 0, reason);
  }
  sqlite3_extended_result_codes(db, 1);
  return true;
}

bool TqLibraryStore::openForReading(const std::string &file, KxStatus *status) {
  TqStoreFileSystem::install();
  // Read and write: a reader of a database in the write-ahead journal may have to make its
  // shared index; a file that cannot be written is opened read-only all the same.
  if (!open(file, SQLITE_OPEN_READWRITE, status)) return false;
  sqlite3_busy_timeout(db, kReadWait);
  if (!exec("PRAGMA query_only = 1; BEGIN", status, false)) return false;
  // Held until the store goes: a reader of several cells sees one commit, never a mix of a
  // writer's cells with the ones before.
  inTransaction = true;
  bool made = false;
  if (checkLibrary(false, made, status)) return true;
  rollback();
  return false;
}

bool TqLibraryStore::openForWriting(const std::string &file, bool create,
                                    const std::string &newName, KxStatus *status) {
  TqStoreFileSystem::install();
  mayCreate = create;
  newLibraryName = newName;
  return open(file, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), status);
}

bool TqLibraryStore::checkLibrary(bool writing, bool &made, KxStatus *status) {
  Statement header(db, "SELECT (SELECT application_id FROM pragma_application_id),"
                       " (SELECT user_version FROM pragma_user_version),"
                       " (SELECT count(*) FROM sqlite_master),"
                       " (SELECT page_count FROM pragma_page_count)");
  if (!header.ok() || header.step() != SQLITE_ROW) return fail(status, false, "");
  // A database of no page is an empty file, also the one a first run killed before its commit
  // leaves once its journal is rolled back: a writer makes the library in it.
  const bool empty = header.number(0) == 0 && header.number(2) == 0;
  if (writing && empty && (mayCreate || header.number(3) == 0)) {
    made = true;
    return createLibrary(status);
  }
  if (header.number(0) != kApplicationId) {
    return fail(status, false, "a database of another application, not a host library");
  }
  if (header.number(1) != kFormatVersion) {
    return fail(status, false, "format version " + std::to_string(header.number(1)) +
                                   ", where this host reads version " +
                                   std::to_string(kFormatVersion));
  }
  Statement name(db, "SELECT name FROM library");
  if (!name.ok() || name.step() != SQLITE_ROW) {
    if (!name.ok()) return fail(status, false, "");
    // Said of a damaged file in SQLite's words; the check reads it all, but only on the way out.
    Statement check(db, "PRAGMA quick_check(1)");
    const std::string verdict =
        check.ok() && check.step() == SQLITE_ROW ? check.text(0) : std::string(sqlite3_errmsg(db));
    return fail(status, false, verdict == "ok" ? "the library's row is missing"
                                               : "the library's row is missing: " + verdict);
  }
  libraryName = name.text(0);
  checked = true;
  return true;
}

bool TqLibraryStore::createLibrary(KxStatus *status) {
  if (newLibraryName.empty()) return fail(status, true, "no library name for a new database");
  const std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kFormatVersion) + ";";
  if (!exec(pragmas.c_str(), status, true) || !exec(kSchema, status, true)) return false;
  TqLibrary empty(newLibraryName.c_str());
  std::string properties;
  std::string error;
  if (!TqCellCodec::encodeProperties(empty, properties, error)) return fail(status, true, error);
  Statement insert(db, "INSERT INTO library (name, properties) VALUES (?, ?)");
  insert.bind(1, newLibraryName);
  insert.bindBlob(2, properties);
  if (!insert.ok() || insert.step() != SQLITE_DONE) return fail(status, true, "");
  libraryName = newLibraryName;
  checked = true;
  return true;
}

TqLibraryStore::Begin TqLibraryStore::takeLock(bool wait, const std::function<void()> &waiting,
                                               KxStatus *status) {
  sqlite3_busy_timeout(db, waited ? 0x7fffffff : 0);
  int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if ((code & 0xff) == SQLITE_BUSY && !waited) {
    if (!wait) return Begin::Busy;
    if (waiting) waiting();
    waited = true;
    // Without end: the other writer's run may take as long as it takes.
    sqlite3_busy_timeout(db, 0x7fffffff);
    code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    fail(status, true, "");
    return Begin::Failed;
  }
  inTransaction = true;
  return Begin::Begun;
}

TqLibraryStore::Begin TqLibraryStore::beginWrite(bool wait, const std::function<void()> &waiting,
                                                 KxStatus *status) {
  if (db == nullptr) return Begin::Failed;
  for (;;) {
    const Begin begun = takeLock(wait, waiting, status);
    if (begun != Begin::Begun) return begun;
    bool made = false;
    if (!checkLibrary(true, made, status)) {
      rollback();
      return Begin::Failed;
    }
    if (!made) return Begin::Begun;
    // A new library is committed on its own, small and whole, and then takes the write-ahead
    // journal: a run that ends before its own commit leaves an empty library, never a file
    // half made.
    if (!commit(status)) return Begin::Failed;
  }
}

bool TqLibraryStore::commit(KxStatus *status) {
  if (!inTransaction) return true;
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail(status, true, "");
    rollback();
    return false;
  }
  inTransaction = false;
  // A new library is made in the rollback journal and given the write-ahead journal once it is
  // one; on a library that has it already this changes nothing.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  return true;
}

void TqLibraryStore::rollback() {
  if (!inTransaction || db == nullptr) return;
  inTransaction = false;
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool TqLibraryStore::loadProperties(TqLibrary &library, KxStatus *status) {
  Statement select(db, "SELECT properties FROM library");
  if (!select.ok() || select.step() != SQLITE_ROW) return fail(status, false, "");
  std::string error;
  if (!TqCellCodec::decodeProperties(select.text(0), library, error)) {
    return fail(status, false, "the library's properties: " + error);
  }
  return true;
}

bool TqLibraryStore::setProperties(const TqLibrary &library, KxStatus *status) {
  std::string properties;
  std::string error;
  if (!TqCellCodec::encodeProperties(library, properties, error)) return fail(status, true, error);
  Statement update(db, "UPDATE library SET properties = ?");
  update.bindBlob(1, properties);
  if (!update.ok() || update.step() != SQLITE_DONE) return fail(status, true, "");
  return true;
}

bool TqLibraryStore::listCells(std::vector<CellEntry> &out, KxStatus *status) {
  Statement select(db, "SELECT name, symbols, pins, graphics, parts, summary, source FROM cells"
                       " ORDER BY position");
  if (!select.ok()) return fail(status, false, "");
  int code;
  while ((code = select.step()) == SQLITE_ROW) {
    CellEntry entry = entryOf(select);
    out.push_back(std::move(entry));
  }
  return code == SQLITE_DONE || fail(status, false, "");
}

bool TqLibraryStore::loadCell(const std::string &name, TqLibrary &library, bool &found,
                              KxStatus *status) {
  Statement select(db, "SELECT content FROM cells WHERE name = ?");
  select.bind(1, name);
  found = false;
  const int code = select.ok() ? select.step() : SQLITE_ERROR;
  if (code == SQLITE_DONE) return true;
  if (code != SQLITE_ROW) return fail(status, false, "");
  found = true;
  std::string error;
  if (!TqCellCodec::decode(select.text(0), library, "cell \"" + name + "\"", error)) {
    return fail(status, false, "malformed at " + error);
  }
  return true;
}

bool TqLibraryStore::putCell(const TqCell &cell, const std::string &summary,
                             const std::string &source, KxStatus *status) {
  CellEntry entry;
  entry.name = cell.getName()->c_str();
  countCell(cell, entry);
  entry.summary = summary;
  entry.source = source;
  std::string content;
  std::string error;
  if (!TqCellCodec::encode(cell, content, error)) {
    return fail(status, true, "cell \"" + entry.name + "\": " + error);
  }
  return putEncoded(entry, content, status);
}

bool TqLibraryStore::putEncoded(const CellEntry &entry, const std::string &content,
                                KxStatus *status) {
  // In the place of the cell of its name, else last: as the library file orders its cells.
  Statement put(db, "INSERT INTO cells (name, symbols, pins, graphics, parts, summary, source,"
                    " content) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (name) DO"
                    " UPDATE SET symbols = ?2, pins = ?3, graphics = ?4, parts = ?5,"
                    " summary = ?6, source = ?7, content = ?8");
  put.bind(1, entry.name);
  put.bind(2, entry.symbols);
  put.bind(3, entry.pins);
  put.bind(4, entry.graphics);
  put.bind(5, entry.parts);
  put.bind(6, entry.summary);
  put.bind(7, entry.source);
  put.bindBlob(8, content);
  if (!put.ok() || put.step() != SQLITE_DONE) return fail(status, true, "");
  return true;
}

bool TqLibraryStore::removeCell(const std::string &name, KxStatus *status) {
  Statement remove(db, "DELETE FROM cells WHERE name = ?");
  remove.bind(1, name);
  if (!remove.ok() || remove.step() != SQLITE_DONE) return fail(status, true, "");
  return true;
}

bool TqLibraryStore::copyCells(const std::string &from, const std::vector<std::string> &names,
                               KxStatus *status) {
  // Read through a connection of its own: a database attached to this one's transaction would
  // stay locked in it until the commit.
  TqLibraryStore other;
  if (!other.openForReading(from, status)) return false;
  Statement select(other.db, "SELECT name, symbols, pins, graphics, parts, summary, source,"
                             " content FROM cells WHERE name = ?");
  for (const std::string &name : names) {
    select.reset();
    select.bind(1, name);
    if (!select.ok() || select.step() != SQLITE_ROW) {
      return fail(status, true, "cell \"" + name + "\" of " + from + ": " +
                                    (select.ok() ? "not there" : sqlite3_errmsg(other.db)));
    }
    CellEntry entry = entryOf(select);
    if (!putEncoded(entry, select.text(7), status)) return false;
  }
  return true;
}

bool TqLibraryStore::dump(const std::function<bool(const std::string &)> &write,
                          KxStatus *status) {
  // The file's head and end are those of the library without its cells.
  TqLibrary scratch(libraryName.c_str());
  if (!loadProperties(scratch, status)) return false;
  const std::string empty = TqLibraryFile::dump(scratch).c_str();
  const std::string noCells = "\"cells\": []\n}\n";
  const std::size_t cut = empty.rfind(noCells);
  if (cut == std::string::npos) return fail(status, false, "the library's head cannot be made");
  Statement select(db, "SELECT name, content FROM cells ORDER BY position");
  if (!select.ok()) return fail(status, false, "");
  std::string piece = empty.substr(0, cut) + "\"cells\": [";
  bool first = true;
  int code;
  while ((code = select.step()) == SQLITE_ROW) {
    const std::string name = select.text(0);
    std::string error;
    if (!TqCellCodec::decode(select.text(1), scratch, "cell \"" + name + "\"", error)) {
      return fail(status, false, "malformed at " + error);
    }
    std::unique_ptr<TqCell> cell(scratch.takeCell(name.c_str()));
    std::string text = TqLibraryFile::dumpCell(*cell).c_str();
    text.pop_back();  // its line end: the file's next line begins with its own break
    // A cell of the file stands two levels in: every line of it four spaces further.
    piece += first ? "\n    " : ",\n    ";
    first = false;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
      piece.append(text, from, end + 1 - from);
      piece += "    ";
    }
    piece.append(text, from, std::string::npos);
    if (!write(piece)) return false;
    piece.clear();
  }
  if (code != SQLITE_DONE) return fail(status, false, "");
  piece += first ? "]\n}\n" : "\n  ]\n}\n";
  return write(piece);
}
