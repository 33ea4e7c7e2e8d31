// The exported C entry points. Every one goes through `guarded`, which counts the call, applies an
// armed failure, clears the error number before the work and keeps exceptions inside the library.
// The entry points the system only binds are generated from the list and answer "not supported".
#include "CfpiSession.h"
#include "CfpiTestControls.h"
#include "OrvexExport.h"

namespace {

enum EntryIndex {
#define CFPI_INDEX(use, result, name, params) k_##name,
  ORVEX_CFPI_ENTRY_POINTS(CFPI_INDEX)
#undef CFPI_INDEX
      kEntryCount
};

// Spelled with # so that a variant build renaming one export still counts it under its own name.
const char *const kEntryNames[] = {
#define CFPI_NAME(use, result, name, params) #name,
    ORVEX_CFPI_ENTRY_POINTS(CFPI_NAME)
#undef CFPI_NAME
};

CfpiTestControls &controls() {
  static CfpiTestControls instance(kEntryNames, kEntryCount);
  return instance;
}

template <typename Result>
Result none() {
  return Result{};
}

template <typename Result, typename Work, typename Injected>
Result guarded(EntryIndex index, Work work, Injected injected) {
  CfpiSession &state = CfpiSession::instance();
  try {
    if (controls().enter(index)) {
      Result result = injected();
      state.setError(CfpiSession::kInjected);
      return result;
    }
    state.setError(CfpiSession::kNoError);
    return work();
  } catch (...) {
    state.setError(CfpiSession::kInternal);
    return none<Result>();
  }
}

template <typename Result, typename Work>
Result guarded(EntryIndex index, Work work) {
  return guarded<Result>(index, work, [] { return none<Result>(); });
}

CfpiSession &session() { return CfpiSession::instance(); }

}  // namespace

// One declaration per listed entry point: a hand-written definition that strays from its prototype
// does not compile.
#define CFPI_DECLARE(use, result, name, params) VENDOR_API result name params;
ORVEX_CFPI_ENTRY_POINTS(CFPI_DECLARE)
ORVEX_CFPI_TEST_CONTROLS(CFPI_DECLARE)
#undef CFPI_DECLARE

#define CFPI_DEFINE_CALLED(result, name, params, index)
#define CFPI_DEFINE_BOUND(result, name, params, index)                                             \
  VENDOR_API result name params {                                                                  \
    return guarded<result>(index, [] {                                                          \
      session().setError(CfpiSession::kNotSupported);                                              \
      return none<result>();                                                                       \
    });                                                                                            \
  }
#define CFPI_DEFINE(use, result, name, params) CFPI_DEFINE_##use(result, name, params, k_##name)
ORVEX_CFPI_ENTRY_POINTS(CFPI_DEFINE)
#undef CFPI_DEFINE
#undef CFPI_DEFINE_BOUND
#undef CFPI_DEFINE_CALLED

VENDOR_API int CfPiInit(int flags, int options) {
  return guarded<int>(k_CfPiInit, [=] { return session().start(flags, options); });
}

VENDOR_API int CfPiExit(int flags) {
  return guarded<int>(k_CfPiExit, [=] { return session().stop(flags); });
}

VENDOR_API unsigned long CfCatalogGetPathType(const char *path) {
  return guarded<unsigned long>(k_CfCatalogGetPathType, [=] { return session().pathType(path); });
}

VENDOR_API CfCatalog *CfCatalogOpen(const char *path, unsigned long pathType, int mode, int create,
                                    int readOnly, int lock, unsigned long option) {
  return guarded<CfCatalog *>(k_CfCatalogOpen, [=] {
    return session().open(path, pathType, mode, create, readOnly, lock, option);
  });
}

// A failed request for an iterator still hands out one, empty: callers check the error number, not
// the handle.
VENDOR_API CfItr *CfCatalogGetEntries(CfCatalog *catalog, const char *filter, int flags) {
  return guarded<CfItr *>(
      k_CfCatalogGetEntries, [=] { return session().entries(catalog, filter, flags); },
      [] { return session().emptyIterator(CfItrT::Kind::Entries); });
}

VENDOR_API CfItr *CfEntryGetProperties(CfEntry *entry, const char *filter, int flags) {
  return guarded<CfItr *>(
      k_CfEntryGetProperties, [=] { return session().properties(entry, filter, flags); },
      [] { return session().emptyIterator(CfItrT::Kind::Properties); });
}

VENDOR_API CfItr *CfPropertyGetValues(CfProperty *property, const char *filter, int flags) {
  return guarded<CfItr *>(
      k_CfPropertyGetValues, [=] { return session().values(property, filter, flags); },
      [] { return session().emptyIterator(CfItrT::Kind::Values); });
}

// Null already means "no more", so a failed step gives the element it passed over, flagged by the
// error number.
VENDOR_API CfEntry *CfItrNextEntry(CfItr *iterator) {
  const auto next = [=] { return session().nextEntry(iterator); };
  return guarded<CfEntry *>(k_CfItrNextEntry, next, next);
}

VENDOR_API CfProperty *CfItrNextProperty(CfItr *iterator) {
  const auto next = [=] { return session().nextProperty(iterator); };
  return guarded<CfProperty *>(k_CfItrNextProperty, next, next);
}

VENDOR_API const char *CfItrNextValue(CfItr *iterator) {
  const auto next = [=] { return session().nextValue(iterator); };
  return guarded<const char *>(k_CfItrNextValue, next, next);
}

VENDOR_API int CfItrReset(CfItr *iterator) {
  return guarded<int>(k_CfItrReset, [=] { return session().reset(iterator); });
}

VENDOR_API int CfItrQuit(CfItr *iterator) {
  return guarded<int>(k_CfItrQuit, [=] { return session().quit(iterator); });
}

VENDOR_API const char *CfEntryGetKeyIndexValue(CfEntry *entry) {
  return guarded<const char *>(k_CfEntryGetKeyIndexValue, [=] { return session().key(entry); });
}

VENDOR_API const char *CfPropertyGetName(CfProperty *property) {
  return guarded<const char *>(k_CfPropertyGetName, [=] { return session().name(property); });
}

// Reading the error number must not change it, so this one bypasses `guarded`.
VENDOR_API int get_cf_errno(void) {
  try {
    if (controls().enter(k_get_cf_errno)) return CfpiSession::kInjected;
    return session().error();
  } catch (...) {
    return CfpiSession::kInternal;
  }
}

VENDOR_API void cfpisim_fail(const char *entry, int nth) {
  try {
    const int index = controls().indexOf(entry);
    if (index >= 0) controls().fail(index, nth);
  } catch (...) {
  }
}

VENDOR_API int cfpisim_calls(const char *entry) {
  try {
    const int index = controls().indexOf(entry);
    return index >= 0 ? controls().calls(index) : -1;
  } catch (...) {
    return -1;
  }
}

VENDOR_API void cfpisim_reset(void) {
  try {
    controls().reset();
    session().forgetExit();
  } catch (...) {
  }
}

VENDOR_API int cfpisim_live_objects(const char *kind) {
  try {
    return session().liveObjects(kind);
  } catch (...) {
    return -1;
  }
}
