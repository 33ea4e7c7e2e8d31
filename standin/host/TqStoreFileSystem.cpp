/*
 * Puts a thin SQLite file system in front of the default one, so that armed faults can make writes
 * and syncs fail. install copies the default's table, replaces its open method and registers the
 * copy under a name of its own. openFile then opens the real file through the default and gives
 * SQLite a front object whose methods pass the calls on. writeFile and syncFile ask SystemCalls
 * first. install has to run before a database is opened under the name from getName.
 */
#include "TqStoreFileSystem.h"

#include <sqlite3.h>

#include <cstddef>
#include <mutex>

#include "FaultCodes.h"
#include "SystemCalls.h"

namespace {

const char *const kName = "kxhost";
sqlite3_vfs *underlying = nullptr;
sqlite3_vfs faulting;

// A file of the underlying system with this one's methods in front.
struct FaultingFile {
  // SQLite allocates szOsFile bytes for this struct and knows it as a sqlite3_file, so base must
  // stay the first member for the casts to hold.
  sqlite3_file base;
  sqlite3_file *real;
};

sqlite3_file *realOf(sqlite3_file *file) { return reinterpret_cast<FaultingFile *>(file)->real; }

// Frees the real file's block, which openFile allocated; the front object itself is SQLite's
// memory and is left alone.
int closeFile(sqlite3_file *file) {
  sqlite3_file *real = realOf(file);
  const int code = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  return code;
}
int readFile(sqlite3_file *f, void *data, int size, sqlite3_int64 at) {
  return realOf(f)->pMethods->xRead(realOf(f), data, size, at);
}
int writeFile(sqlite3_file *f, const void *data, int size, sqlite3_int64 at) {
  int code = 0;
  // A fault returns before the real write, so nothing of this call reaches the file. NoSpace
  // becomes SQLITE_FULL, as a full disk would give; other codes become a write error.
  if (SystemCalls::isFaulted(SystemCalls::Call::Write, code)) {
    return code == FaultCodes::NoSpace ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  }
  return realOf(f)->pMethods->xWrite(realOf(f), data, size, at);
}
int truncateFile(sqlite3_file *f, sqlite3_int64 size) {
  return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int syncFile(sqlite3_file *f, int flags) {
  int code = 0;
  if (SystemCalls::isFaulted(SystemCalls::Call::Fsync, code)) return SQLITE_IOERR_FSYNC;
  return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size) {
  return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int lockFile(sqlite3_file *f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int unlockFile(sqlite3_file *f, int level) {
  return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int checkLock(sqlite3_file *f, int *out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int control(sqlite3_file *f, int op, void *arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int sectorSize(sqlite3_file *f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int characteristics(sqlite3_file *f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out) {
  return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int shmLock(sqlite3_file *f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shmBarrier(sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int shmUnmap(sqlite3_file *f, int remove) {
  return realOf(f)->pMethods->xShmUnmap(realOf(f), remove);
}
// Memory mapping is left off: every write goes through writeFile.
int fetch(sqlite3_file *, sqlite3_int64, int, void **out) {
  *out = nullptr;
  // SQLITE_OK with a null pointer tells SQLite that no mapping is to be had, and it reads through
  // xRead instead.
  return SQLITE_OK;
}
int unfetch(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

// Version 3 covers the shared memory methods, which a write-ahead journal uses, and the fetch
// pair. The order is that of SQLite's struct.
const sqlite3_io_methods kMethods = {
    3,          closeFile, readFile,        writeFile, truncateFile, syncFile,
    fileSize,   lockFile,  unlockFile,      checkLock, control,      sectorSize,
    characteristics, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch};

int openFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
  auto *front = reinterpret_cast<FaultingFile *>(file);
  // SQLite may call xClose even after a failed open if pMethods is set, so it stays null until the
  // real file is open.
  front->base.pMethods = nullptr;
  // The size of the default's file object is known only at run time, so it gets a block of its own
  // instead of a place in FaultingFile.
  front->real = static_cast<sqlite3_file *>(sqlite3_malloc(underlying->szOsFile));
  if (front->real == nullptr) return SQLITE_NOMEM;
  const int code = underlying->xOpen(underlying, name, front->real, flags, outFlags);
  if (code != SQLITE_OK) {
    sqlite3_free(front->real);
    front->real = nullptr;
    return code;
  }
  // A file opened without methods needs no close: it goes with its memory.
  if (front->real->pMethods == nullptr) {
    sqlite3_free(front->real);
    front->real = nullptr;
    return SQLITE_OK;
  }
  front->base.pMethods = &kMethods;
  return SQLITE_OK;
}

}  // namespace

void TqStoreFileSystem::install() {
  static std::once_flag once;
  std::call_once(once, [] {
    underlying = sqlite3_vfs_find(nullptr);
    // The copy keeps the default's other methods, so deleting a file or checking that one exists
    // goes straight to them, with no fault check here.
    faulting = *underlying;
    faulting.iVersion = underlying->iVersion < 3 ? underlying->iVersion : 3;
    faulting.szOsFile = static_cast<int>(sizeof(FaultingFile));
    faulting.zName = kName;
    faulting.pNext = nullptr;
    faulting.xOpen = openFile;
    sqlite3_vfs_register(&faulting, 0);
  });
}

const char *TqStoreFileSystem::getName() { return kName; }
