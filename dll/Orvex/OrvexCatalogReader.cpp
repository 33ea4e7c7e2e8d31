#include "OrvexCatalogReader.h"

#include "ClassIdentity.h"
#include "KxFile.h"
#include "KxTableEx.h"
#include "OrvexCfpiBinding.h"
#include "OrvexDdpBinding.h"
#include "OrvexStatus.h"
#include "OrvexUtils.h"

namespace {

// Selects every entry, property or value, with no selection flags.
const char *const kAll = "\"*\" = \"*\"";
constexpr int kSelectFlags = 0;

// The catalog library's start and end take no flags or options.
constexpr int kInitFlags = 0;
constexpr int kInitOptions = 0;
constexpr int kExitFlags = 0;
// CfPiInit's result when the library started.
constexpr int kInitDone = 1;

// A catalog is opened in the default mode, for reading only: never created, never locked.
constexpr int kOpenMode = 0;
constexpr int kOpenNoCreate = 0;
constexpr int kOpenReadOnly = 1;
constexpr int kOpenNoLock = 0;

// CfCatalogGetPathType's answer when it could not tell.
constexpr unsigned long kNoPathType = 0;

// get_cf_errno after a call that went well; also given in a report of a call that failed without
// an error number.
constexpr int kNoError = 0;

enum Column { KeyColumn = 1, DirectoryColumn = 2, MapColumn = 3, CompColumn = 4 };
constexpr int kFirstRow = 2;

// A failed call of the catalog library: message 376 in the symbol library's form (the error
// number, the call, the catalog) and the failure mark.
void reportCfpi(int error, const char *label, const KxString &catalog, KxStatus *status) {
  KxString text;
  text.format("ERROR Bad status %d from %s :: catalog %s\n", error, label, catalog.c_str());
  OrvexStatus::fail(status, "376", text.c_str());
}

// True, with the report, when the call just made left an error number.
bool cfpiFailed(const char *label, const KxString &catalog, KxStatus *status) {
  const int error = cfpi().get_cf_errno();
  if (error == kNoError) return false;
  reportCfpi(error, label, catalog, status);
  return true;
}

// Ends the started catalog library once, on whichever way a read leaves. A read that got to its
// end calls end() to report a refused end; an early way out has its failure reported already.
class LibraryEnd {
 public:
  explicit LibraryEnd(const CfpiEntryPointTable &started) : library(started) {}
  ~LibraryEnd() {
    if (!ended) library.CfPiExit(kExitFlags);
  }
  LibraryEnd(const LibraryEnd &) = delete;
  LibraryEnd &operator=(const LibraryEnd &) = delete;

  // False when the library refused to end.
  bool end() {
    ended = true;
    return library.CfPiExit(kExitFlags) != 0;
  }

 private:
  const CfpiEntryPointTable &library;
  bool ended = false;
};

}  // namespace

OrvexCatalogReader::OrvexCatalogReader(KxStatus *status, const KxString &path,
                                       const unsigned long &type, const unsigned long &option)
    : cfpiInitialized(false),
      ddpLoaded(false),
      catalogPath(path),
      pathType(type),
      openOption(option) {
  KxString cfpiName;
  OrvexUtils::getDllName(KxString("cfpi"), cfpiName, false);
  if (!loadMentorCFPI(cfpiName.c_str())) {
    KxObject::addAndShowMessage("qlx", "377", cfpiName.c_str(), nullptr);
    OrvexStatus::fail(status);
    return;
  }
  if (cfpi().CfPiInit(kInitFlags, kInitOptions) != kInitDone) {
    reportCfpi(cfpi().get_cf_errno(), "CfPiInit", catalogPath, status);
    return;
  }
  cfpiInitialized = true;
  if (pathType == PathTypeFromLibrary) {
    pathType = cfpi().CfCatalogGetPathType(catalogPath.c_str());
    if (pathType == kNoPathType) {
      reportCfpi(cfpi().get_cf_errno(), "CfCatalogGetPathType", catalogPath, status);
    }
  }

  KxString ddpName;
  OrvexUtils::getDllName(KxString("mgc_ddp"), ddpName, true);
  if (loadMentorDDP(ddpName.c_str())) {
    ddpLoaded = true;
  } else {
    KxObject::addAndShowMessage("qlx", "377", ddpName.c_str(), nullptr);
    OrvexStatus::fail(status);
  }
}

OrvexCatalogReader::OrvexCatalogReader(const OrvexCatalogReader &other) = default;

OrvexCatalogReader &OrvexCatalogReader::operator=(const OrvexCatalogReader &other) = default;

OrvexCatalogReader::~OrvexCatalogReader() = default;

ORVEX_CLASS_IDENTITY(OrvexCatalogReader, KxObject)

const char *OrvexCatalogReader::getPropValSeparator() { return ","; }

void OrvexCatalogReader::convertPath(KxString &path, KxStatus *status) const {
  // The symbol library may have been released since construction: its table would then be stale.
  if (!ddpLoaded || !isMentorDDPLoaded()) {
    KxFile::standardizePath(path);
    return;
  }
  const DdpEntryPointTable &t = ddp();
  istr__string soft = 0;
  istr__string hard = 0;
  // Each step is checked: a path that did not go through keeps the catalog's text, reported,
  // rather than coming back empty as if resolved.
  const auto failed = [&](int ddpStatus, const char *label) {
    if (ddpStatus == DDP_STATUS_OK || ddpStatus == static_cast<int>(DDP_STATUS_INFO)) return false;
    checkDdpStatus(ddpStatus, label, status);
    return true;
  };
  if (!failed(t.istr__new(&soft), "istr__new") && !failed(t.istr__new(&hard), "istr__new") &&
      !failed(t.istr__copy_from_static(path.c_str(), soft), "istr__copy_from_static") &&
      !failed(t.ddp__get_hard_path_name(soft, hard), "ddp__get_hard_path_name")) {
    const char *resolved = t.istr__c_string(hard);
    if (resolved != nullptr && (*resolved != '\0' || path.isEmpty())) {
      path = resolved;
    } else {
      KxString text;
      text.format("ERROR Bad status %x from %s :: the path %s came back empty\n", 0u, "istr__c_string",
                  path.c_str());
      OrvexStatus::fail(status, "376", text.c_str());
    }
  }
  t.istr__delete(&soft);
  t.istr__delete(&hard);
}

KxTableEx *OrvexCatalogReader::readCatalog(KxTableEx *table, KxStatus *status) {
  // Without a started library there is nothing to call.
  if (!cfpiInitialized || table == nullptr) {
    OrvexStatus::fail(status);
    return table;
  }
  const CfpiEntryPointTable &c = cfpi();
  LibraryEnd libraryEnd(c);

  CfCatalog *catalog = c.CfCatalogOpen(catalogPath.c_str(), pathType, kOpenMode, kOpenNoCreate,
                                       kOpenReadOnly, kOpenNoLock, openOption);
  if (catalog == nullptr) {
    reportCfpi(c.get_cf_errno(), "CfCatalogOpen", catalogPath, status);
    return table;
  }

  int row = kFirstRow;
  CfItr *entries = c.CfCatalogGetEntries(catalog, kAll, kSelectFlags);
  // A failed entry scan reads as an empty catalog: it must not pass for one.
  cfpiFailed("CfCatalogGetEntries", catalogPath, status);
  while (CfEntry *entry = c.CfItrNextEntry(entries)) {
    const EntryRead read = readEntry(entry, row, *table, status);
    if (read == EntryRead::Stopped) {
      // What is held is still given back.
      c.CfItrQuit(entries);
      return table;
    }
    if (read == EntryRead::Filled) ++row;
  }
  c.CfItrQuit(entries);
  cfpiFailed("CfItrQuit", catalogPath, status);

  if (!libraryEnd.end()) reportCfpi(c.get_cf_errno(), "CfPiExit", catalogPath, status);
  return table;
}

OrvexCatalogReader::EntryRead OrvexCatalogReader::readEntry(CfEntryT *entry, int row,
                                                            KxTableEx &table,
                                                            KxStatus *status) const {
  const CfpiEntryPointTable &c = cfpi();
  const char *key = c.CfEntryGetKeyIndexValue(entry);
  if (key == nullptr) {
    reportCfpi(c.get_cf_errno(), "CfEntryGetKeyIndexValue", catalogPath, status);
    return EntryRead::Stopped;
  }
  table.setCellText(row, KeyColumn, key);

  CfItr *properties = c.CfEntryGetProperties(entry, kAll, kSelectFlags);
  if (cfpiFailed("CfEntryGetProperties", catalogPath, status)) {
    if (properties != nullptr) c.CfItrQuit(properties);
    return EntryRead::Skipped;
  }

  bool componentPathSeen = false;
  while (CfProperty *property = c.CfItrNextProperty(properties)) {
    if (readProperty(property, row, table, status)) componentPathSeen = true;
  }
  c.CfItrQuit(properties);
  cfpiFailed("CfItrQuit", catalogPath, status);

  if (!componentPathSeen) {
    KxString mapPath;
    table.getCellText(row, MapColumn, mapPath);
    if (!mapPath.isEmpty()) {
      table.setCellText(row, DirectoryColumn, KxFile::getParentDir(mapPath.c_str(), 1));
    }
  }
  return EntryRead::Filled;
}

bool OrvexCatalogReader::readProperty(CfPropertyT *property, int row, KxTableEx &table,
                                      KxStatus *status) const {
  const CfpiEntryPointTable &c = cfpi();
  const char *nameText = c.CfPropertyGetName(property);
  if (cfpiFailed("CfPropertyGetName", catalogPath, status)) return false;
  if (nameText == nullptr) {
    reportCfpi(kNoError, "CfPropertyGetName", catalogPath, status);
    return false;
  }
  const KxString name(nameText);

  CfItr *values = c.CfPropertyGetValues(property, kAll, kSelectFlags);
  if (cfpiFailed("CfPropertyGetValues", catalogPath, status)) {
    if (values != nullptr) c.CfItrQuit(values);
    return false;
  }
  KxString text;
  readValues(values, text, status);

  bool componentPath = false;
  if (name.equals("mgc_component_path")) {
    convertPath(text, status);
    table.setCellText(row, DirectoryColumn, text);
    componentPath = true;
  } else if (name.equals("mgc_map_path")) {
    convertPath(text, status);
    table.setCellText(row, MapColumn, text);
  } else if (name.equals("mgc_comps")) {
    table.setCellText(row, CompColumn, text);
  } else if (name.equals("COMP")) {
    if (!text.equals("mgc_comps")) table.setCellText(row, CompColumn, text);
  }

  c.CfItrReset(values);
  cfpiFailed("CfItrReset", catalogPath, status);
  c.CfItrQuit(values);
  cfpiFailed("CfItrQuit", catalogPath, status);
  return componentPath;
}

void OrvexCatalogReader::readValues(CfItrT *values, KxString &text, KxStatus *status) const {
  const CfpiEntryPointTable &c = cfpi();
  while (const char *value = c.CfItrNextValue(values)) {
    if (cfpiFailed("CfItrNextValue", catalogPath, status)) continue;
    if (!text.isEmpty()) text.append(getPropValSeparator());
    text.append(value);
  }
}
