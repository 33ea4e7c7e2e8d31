// The library's process-wide state: whether it is started, the error number of the last call, and
// every catalog and iterator handed out, so that handles can be checked and everything is freed at
// CfPiExit or at process end.
#pragma once

#include "CfpiHandles.h"

#include <map>
#include <memory>
#include <set>

class CfpiSession {
 public:
  // Error numbers kept for get_cf_errno.
  enum Error {
    kNoError = 0,
    kNotStarted = 1,       // called before CfPiInit or after CfPiExit
    kBadArgument = 2,      // null or unknown handle, wrong kind of iterator, unsupported flags
    kUnreadable = 3,       // no readable catalog at the path
    kBadPathType = 4,      // a path type other than 1
    kBadFilter = 5,        // a selection other than the match-all one
    kNoKey = 6,            // the entry has no key
    kNotSupported = 7,     // an entry point this library does not implement
    kInjected = 8,         // a failure armed through cfpisim_fail
    kInternal = 9          // an exception caught at the library boundary
  };

  static CfpiSession &instance();

  int error() const { return lastError; }
  void setError(int error) { lastError = error; }

  int start(int flags, int options);
  int stop(int flags);

  unsigned long pathType(const char *path);
  CfCatalogT *open(const char *path, unsigned long type, int mode, int create, int readOnly, int lock,
                   unsigned long option);

  CfItrT *entries(CfCatalogT *catalog, const char *filter, int flags);
  CfItrT *properties(CfEntryT *entry, const char *filter, int flags);
  CfItrT *values(CfPropertyT *property, const char *filter, int flags);
  CfItrT *emptyIterator(CfItrT::Kind kind);

  CfEntryT *nextEntry(CfItrT *iterator);
  CfPropertyT *nextProperty(CfItrT *iterator);
  const char *nextValue(CfItrT *iterator);
  int reset(CfItrT *iterator);
  int quit(CfItrT *iterator);

  // Test observation: "catalogs" and "iterators" held now, or both for null; "catalogs_at_exit" and
  // "iterators_at_exit", what the CfPiExit calls since forgetExit() found still held and freed.
  // -1 for another kind.
  int liveObjects(const char *kind) const;
  void forgetExit();

  const char *key(CfEntryT *entry);
  const char *name(CfPropertyT *property);

 private:
  bool ready();
  bool acceptsSelection(const char *filter, int flags);
  CfItrT *keep(std::unique_ptr<CfItrT> iterator);
  // The iterator's next position, or false (with the error set) when there is none to give.
  bool advance(CfItrT *iterator, CfItrT::Kind kind, std::size_t &position);
  void releaseAll();

  bool started = false;
  int lastError = kNoError;
  std::map<CfCatalogT *, std::unique_ptr<CfCatalogT>> catalogs;
  std::map<CfItrT *, std::unique_ptr<CfItrT>> iterators;
  std::set<const CfEntryT *> liveEntries;
  std::set<const CfPropertyT *> liveProperties;
  std::size_t catalogsAtExit = 0;
  std::size_t iteratorsAtExit = 0;
};
