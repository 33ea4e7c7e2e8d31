// The entry points of the vendor catalog library, in binding order, each once with its C prototype.
// X(use, result, name, parameters), as for the symbol library's list.
#pragma once

extern "C" {
// Opaque handles of the catalog library.
typedef struct CfCatalogT CfCatalog;
// Declared but never defined here, so code can only hold and pass a CfEntry pointer; its size and
// fields stay inside the library. The prototypes give the path to one: CfCatalogGetEntries takes
// an open catalog and returns a CfItr, and CfItrNextEntry takes that iterator and returns an
// entry. From the entry, CfEntryGetKeyIndexValue returns its key text and CfEntryGetProperties
// returns a further iterator over its properties. Because each handle has its own struct tag,
// passing an entry where a catalog is expected is a compile error, which a plain void pointer
// would let through.
typedef struct CfEntryT CfEntry;
// A property has one name but possibly several values, so the two are read differently:
// CfPropertyGetName returns the text directly, while CfPropertyGetValues returns a CfItr whose
// texts come one by one from CfItrNextValue. Reading a whole catalog therefore nests three
// iterators: entries, the properties of one entry, and the values of one property.
typedef struct CfPropertyT CfProperty;
// One iterator type serves entries, properties, values, names and comments alike, and nothing in
// the type records which kind an iterator walks. The caller must pair the call that made it with
// the matching CfItrNext function: CfItrNextEntry after CfCatalogGetEntries, CfItrNextProperty
// after CfEntryGetProperties, CfItrNextValue after CfPropertyGetValues. The compiler accepts a
// wrong pairing, since each of them takes a plain CfItr pointer.
typedef struct CfItrT CfItr;
}

// Each row is expanded three times by the entry point table: for CfCatalogClose into the pointer
// type CfCatalogClose_fn, a slot CfCatalogClose of that type, and the string "CfCatalogClose".
// Slots and names thus share this order, so the name at index 2 belongs to the third slot. A new
// or removed row also changes the count asserted there as 59. The parentheses around the
// parameters keep their commas within one macro argument. Nothing checks a prototype against the
// library itself, so a wrong one compiles and gives undefined behaviour when called. Those
// expansions ignore the first column: BOUND and CALLED rows both get a slot.
#define ORVEX_CFPI_ENTRY_POINTS(X)                                                                   \
  X(BOUND, int, CfCatalogAppendRequiredProperty, (CfCatalog * catalog, const char *name))            \
  X(BOUND, int, CfCatalogAddEntry, (CfCatalog * catalog, CfEntry *entry))                            \
  X(BOUND, int, CfCatalogClose, (CfCatalog * catalog))                                               \
  X(BOUND, int, CfCatalogDelete, (const char *path))                                                 \
  X(BOUND, CfItr *, CfCatalogGetRequiredProperties, (CfCatalog * catalog))                           \
  X(CALLED, CfItr *, CfCatalogGetEntries, (CfCatalog * catalog, const char *filter, int flags))      \
  X(BOUND, const char *, CfCatalogGetKeyName, (CfCatalog * catalog))                                 \
  X(BOUND, int, CfCatalogGetOidType, (CfCatalog * catalog))                                          \
  X(CALLED, unsigned long, CfCatalogGetPathType, (const char *path))                                 \
  X(BOUND, CfItr *, CfCatalogGetPropertyNames, (CfCatalog * catalog))                                \
  X(BOUND, CfItr *, CfCatalogGetPropertyValues, (CfCatalog * catalog, const char *name))             \
  X(BOUND, int, CfCatalogInsertEntry, (CfCatalog * catalog, CfEntry *entry, int position))           \
  X(BOUND, int, CfCatalogIsSaveRequired, (CfCatalog * catalog))                                      \
  X(BOUND, int, CfCatalogMerge, (CfCatalog * catalog, CfCatalog *other))                             \
  X(BOUND, const char *, CfCatalogGetName, (CfCatalog * catalog))                                    \
  X(CALLED, CfCatalog *, CfCatalogOpen,                                                              \
    (const char *path, unsigned long pathType, int mode, int create, int readOnly, int lock,         \
     unsigned long option))                                                                          \
  X(BOUND, int, CfCatalogSave, (CfCatalog * catalog))                                                \
  X(BOUND, int, CfCatalogSaveAs, (CfCatalog * catalog, const char *path))                            \
  X(BOUND, int, CfCatalogSetKeyName, (CfCatalog * catalog, const char *name))                        \
  X(BOUND, int, CfEntryAppendComment, (CfEntry * entry, const char *comment))                        \
  X(BOUND, int, CfEntryAppendProperty, (CfEntry * entry, CfProperty *property))                      \
  X(BOUND, CfEntry *, CfEntryClone, (CfEntry * entry))                                               \
  X(BOUND, CfEntry *, CfEntryCreate, (const char *key))                                              \
  X(BOUND, CfProperty *, CfEntryCreateProperty, (CfEntry * entry, const char *name))                 \
  X(BOUND, int, CfEntryDelete, (CfEntry * entry))                                                    \
  X(BOUND, int, CfEntryDeleteComment, (CfEntry * entry, int position))                               \
  X(BOUND, int, CfEntryDeleteProperty, (CfEntry * entry, const char *name))                          \
  X(BOUND, CfItr *, CfEntryGetComments, (CfEntry * entry))                                           \
  X(CALLED, const char *, CfEntryGetKeyIndexValue, (CfEntry * entry))                                \
  X(CALLED, CfItr *, CfEntryGetProperties, (CfEntry * entry, const char *filter, int flags))         \
  X(BOUND, int, CfEntryInsertProperty, (CfEntry * entry, CfProperty *property, int position))        \
  X(BOUND, int, CfEntryMerge, (CfEntry * entry, CfEntry *other))                                     \
  X(BOUND, int, CfItrCount, (CfItr * iterator))                                                      \
  X(CALLED, int, CfItrQuit, (CfItr * iterator))                                                      \
  X(CALLED, CfEntry *, CfItrNextEntry, (CfItr * iterator))                                           \
  X(BOUND, const char *, CfItrNextEntryComment, (CfItr * iterator))                                  \
  X(BOUND, const char *, CfItrNextName, (CfItr * iterator))                                          \
  X(CALLED, CfProperty *, CfItrNextProperty, (CfItr * iterator))                                     \
  X(BOUND, const char *, CfItrNextRequiredProperty, (CfItr * iterator))                              \
  X(CALLED, const char *, CfItrNextValue, (CfItr * iterator))                                        \
  X(CALLED, int, CfItrReset, (CfItr * iterator))                                                     \
  X(CALLED, int, CfPiExit, (int flags))                                                              \
  X(BOUND, int, CfPiGetErrorLevel, (void))                                                           \
  X(BOUND, const char *, CfPiGetErrorMessage, (void))                                                \
  X(BOUND, int, CfPiGetNextErrorCode, (void))                                                        \
  X(BOUND, const char *, CfPiGetVersion, (void))                                                     \
  X(CALLED, int, CfPiInit, (int flags, int options))                                                 \
  X(BOUND, CfProperty *, CfPropertyClone, (CfProperty * property))                                   \
  X(BOUND, CfProperty *, CfPropertyCreate, (const char *name))                                       \
  X(BOUND, int, CfPropertyDelete, (CfProperty * property))                                           \
  X(CALLED, const char *, CfPropertyGetName, (CfProperty * property))                                \
  X(BOUND, const char *, CfPropertyGetParam, (CfProperty * property, const char *name))              \
  X(BOUND, int, CfPropertySetName, (CfProperty * property, const char *name))                        \
  X(BOUND, int, CfPropertySetParam, (CfProperty * property, const char *name, const char *value))    \
  X(CALLED, CfItr *, CfPropertyGetValues, (CfProperty * property, const char *filter, int flags))    \
  X(BOUND, int, CfPropertyValueAppend, (CfProperty * property, const char *value))                   \
  X(BOUND, int, CfPropertyValueDelete, (CfProperty * property, int position))                        \
  X(BOUND, int, CfPropertyValueInsert, (CfProperty * property, const char *value, int position))     \
  X(CALLED, int, get_cf_errno, (void))

// Test controls of the stand-in library, exported beside the entry points and never bound.
#define ORVEX_CFPI_TEST_CONTROLS(X)                                                                  \
  X(CONTROL, void, cfpisim_fail, (const char *entry, int nth))                                       \
  X(CONTROL, int, cfpisim_calls, (const char *entry))                                                \
  X(CONTROL, void, cfpisim_reset, (void))                                                            \
  X(CONTROL, int, cfpisim_live_objects, (const char *kind))
