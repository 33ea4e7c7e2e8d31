/*
 * Does the work behind the exported calls and keeps ownership of what they hand out. Opening a
 * catalog records the addresses of its entries and properties; iterators then hold pointers into
 * that catalog, and stepping them gives the caller further handles or text. A handle coming back
 * is looked up by address before it is used. Refusals return null, 0 or false with a number in
 * lastError, which success leaves alone, so the caller has to clear it beforehand. Catalog work
 * needs a successful start, and stop ends it by freeing everything.
 */
#include "CfpiSession.h"

#include "CfpiCatalogFile.h"

#include <cstring>
#include <string>

namespace {

// The only selection the library evaluates: every entry, property or value.
const char kMatchAll[] = "\"*\" = \"*\"";

}  // namespace

CfpiSession &CfpiSession::instance() {
  // Built on first use and destroyed at process end; iterators are declared after catalogs in the
  // class, so they are destroyed before them.
  static CfpiSession session;
  return session;
}

bool CfpiSession::ready() {
  if (started) return true;
  lastError = kNotStarted;
  return false;
}

int CfpiSession::start(int flags, int options) {
  // Refused before `started` is touched, so a bad call does not end a running session.
  if (flags != 0 || options != 0) {
    lastError = kNotSupported;
    return 0;
  }
  // Starts do not nest: after two of them a single stop ends the session.
  started = true;
  return 1;
}

int CfpiSession::stop(int flags) {
  if (flags != 0) {
    lastError = kNotSupported;
    return 0;
  }
  // Callers stop without closing their catalogs or quitting every iterator: that is ours to free.
  catalogsAtExit += catalogs.size();
  // Counted before releaseAll empties the maps. The sums run on over several stops: 2 iterators
  // left at one and 1 at the next give 3 until forgetExit.
  iteratorsAtExit += iterators.size();
  releaseAll();
  started = false;
  return 1;
}

// Catalogs go last because iterators and both live sets hold addresses of objects the catalogs
// own. Handles and text given out earlier dangle from here on.
void CfpiSession::releaseAll() {
  iterators.clear();
  liveEntries.clear();
  liveProperties.clear();
  catalogs.clear();
}

int CfpiSession::liveObjects(const char *kind) const {
  // Building a std::string from a null pointer is undefined, so null is replaced first.
  const std::string which = kind != nullptr ? kind : "";
  std::size_t count = 0;
  if (which.empty()) {
    count = catalogs.size() + iterators.size();
  } else if (which == "catalogs") {
    count = catalogs.size();
  } else if (which == "iterators") {
    count = iterators.size();
  } else if (which == "catalogs_at_exit") {
    count = catalogsAtExit;
  } else if (which == "iterators_at_exit") {
    count = iteratorsAtExit;
  } else {
    return -1;
  }
  return static_cast<int>(count);
}

void CfpiSession::forgetExit() {
  catalogsAtExit = 0;
  iteratorsAtExit = 0;
}

unsigned long CfpiSession::pathType(const char *path) {
  if (!ready()) return 0;
  if (path == nullptr) {
    lastError = kBadArgument;
    return 0;
  }
  std::string problem;
  // The whole file is parsed only to learn whether it loads; the catalog is dropped at once, and
  // open reads the file again.
  if (!CfpiCatalogFile::read(path, problem)) {
    lastError = kUnreadable;
    return 0;
  }
  return 1;
}

CfCatalogT *CfpiSession::open(const char *path, unsigned long type, int mode, int create,
                              int readOnly, int lock, unsigned long option) {
  if (!ready()) return nullptr;
  if (path == nullptr) {
    lastError = kBadArgument;
    return nullptr;
  }
  // 1 is the value pathType returns for a file that loads.
  if (type != 1) {
    lastError = kBadPathType;
    return nullptr;
  }
  // Catalogs are never written here, so only a read-only open of an existing file is possible.
  if (create != 0 || readOnly == 0) {
    lastError = kNotSupported;
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<CfCatalogT> catalog = CfpiCatalogFile::read(path, problem);
  if (!catalog) {
    lastError = kUnreadable;
    return nullptr;
  }
  // Recording the addresses lets later calls recognise entry and property handles. They stay valid
  // across the move below, since only the owning pointer moves, not the catalog.
  for (const auto &entry : catalog->entries) {
    liveEntries.insert(entry.get());
    for (const auto &property : entry->properties) liveProperties.insert(property.get());
  }
  CfCatalogT *handle = catalog.get();
  catalogs.emplace(handle, std::move(catalog));
  return handle;
}

bool CfpiSession::acceptsSelection(const char *filter, int flags) {
  // Compared byte for byte, so different spacing is refused. When filter and flags are both wrong,
  // kBadFilter is reported.
  if (filter == nullptr || std::strcmp(filter, kMatchAll) != 0) {
    lastError = kBadFilter;
    return false;
  }
  if (flags != 0) {
    lastError = kBadArgument;
    return false;
  }
  return true;
}

// The map owns the iterator under its own address until quit or stop erases it.
CfItrT *CfpiSession::keep(std::unique_ptr<CfItrT> iterator) {
  CfItrT *handle = iterator.get();
  iterators.emplace(handle, std::move(iterator));
  return handle;
}

// Skips ready() and sets no error because it serves injected failures, where `guarded` sets the
// number. The iterator is registered, so it can be stepped and quit like others.
CfItrT *CfpiSession::emptyIterator(CfItrT::Kind kind) {
  auto iterator = std::make_unique<CfItrT>();
  iterator->kind = kind;
  return keep(std::move(iterator));
}

CfItrT *CfpiSession::entries(CfCatalogT *catalog, const char *filter, int flags) {
  if (!ready()) return nullptr;
  const auto found = catalogs.find(catalog);
  if (found == catalogs.end()) {
    lastError = kBadArgument;
    return nullptr;
  }
  if (!acceptsSelection(filter, flags)) return nullptr;
  auto iterator = std::make_unique<CfItrT>();
  iterator->kind = CfItrT::Kind::Entries;
  for (const auto &entry : found->second->entries) iterator->entries.push_back(entry.get());
  return keep(std::move(iterator));
}

CfItrT *CfpiSession::properties(CfEntryT *entry, const char *filter, int flags) {
  if (!ready()) return nullptr;
  // Only the address is compared, so null or an unknown handle is refused before anything is read
  // through it.
  if (liveEntries.count(entry) == 0) {
    lastError = kBadArgument;
    return nullptr;
  }
  if (!acceptsSelection(filter, flags)) return nullptr;
  auto iterator = std::make_unique<CfItrT>();
  iterator->kind = CfItrT::Kind::Properties;
  for (const auto &property : entry->properties) iterator->properties.push_back(property.get());
  return keep(std::move(iterator));
}

CfItrT *CfpiSession::values(CfPropertyT *property, const char *filter, int flags) {
  if (!ready()) return nullptr;
  if (liveProperties.count(property) == 0) {
    lastError = kBadArgument;
    return nullptr;
  }
  if (!acceptsSelection(filter, flags)) return nullptr;
  auto iterator = std::make_unique<CfItrT>();
  iterator->kind = CfItrT::Kind::Values;
  // The reference matters: with a copy, the stored address would be that of the loop variable.
  for (const std::string &value : property->values) iterator->values.push_back(&value);
  return keep(std::move(iterator));
}

bool CfpiSession::advance(CfItrT *iterator, CfItrT::Kind kind, std::size_t &position) {
  if (!ready()) return false;
  // The lookup must come first, as kind may be read only from a known iterator. A wrong kind is
  // refused because its position would index another, empty list.
  if (iterators.count(iterator) == 0 || iterator->kind != kind) {
    lastError = kBadArgument;
    return false;
  }
  // The end of the sequence is no failure: the caller sees null and a clear error number.
  if (iterator->position >= iterator->size()) return false;
  // Hands out the old position: a list of two gives 0, then 1, and later calls return false with
  // position still 2.
  position = iterator->position++;
  return true;
}

CfEntryT *CfpiSession::nextEntry(CfItrT *iterator) {
  std::size_t position = 0;
  return advance(iterator, CfItrT::Kind::Entries, position) ? iterator->entries[position] : nullptr;
}

CfPropertyT *CfpiSession::nextProperty(CfItrT *iterator) {
  std::size_t position = 0;
  return advance(iterator, CfItrT::Kind::Properties, position) ? iterator->properties[position]
                                                                : nullptr;
}

const char *CfpiSession::nextValue(CfItrT *iterator) {
  std::size_t position = 0;
  // The text belongs to the catalog, so it outlives the iterator but not stop.
  return advance(iterator, CfItrT::Kind::Values, position) ? iterator->values[position]->c_str()
                                                            : nullptr;
}

int CfpiSession::reset(CfItrT *iterator) {
  if (!ready()) return 0;
  if (iterators.count(iterator) == 0) {
    lastError = kBadArgument;
    return 0;
  }
  iterator->position = 0;
  return 1;
}

int CfpiSession::quit(CfItrT *iterator) {
  if (!ready()) return 0;
  // Erasing frees the iterator, so quitting it twice fails with kBadArgument. Handles it returned
  // stay valid, as the catalog owns them.
  if (iterators.erase(iterator) == 0) {
    lastError = kBadArgument;
    return 0;
  }
  return 1;
}

const char *CfpiSession::key(CfEntryT *entry) {
  if (!ready()) return nullptr;
  if (liveEntries.count(entry) == 0) {
    lastError = kBadArgument;
    return nullptr;
  }
  // Tells a missing key from an empty one, which returns a pointer to empty text.
  if (!entry->hasKey) {
    lastError = kNoKey;
    return nullptr;
  }
  return entry->key.c_str();
}

const char *CfpiSession::name(CfPropertyT *property) {
  if (!ready()) return nullptr;
  if (liveProperties.count(property) == 0) {
    lastError = kBadArgument;
    return nullptr;
  }
  return property->name.c_str();
}
