#include "OrvexCatalogReader.h"

#include "KxFile.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxTableEx.h"
#include "OrvexCfpiBinding.h"
#include "OrvexDdpBinding.h"
#include "OrvexUtils.h"

namespace {

// Selects every entry, property or value.
const char *const kAll = "\"*\" = \"*\"";

enum Column { KeyColumn = 1, DirectoryColumn = 2, MapColumn = 3, CompColumn = 4 };
constexpr int kFirstRow = 2;

// A failed call of the catalog library: message 376 in the symbol library's form (the error
// number, the call, the catalog) and the failure mark.
void reportCfpi(int error, const char *label, const KxString &catalog, KxStatus *status) {
  KxString text;
  text.format("ERROR Bad status %d from %s :: catalog %s\n", error, label, catalog.c_str());
  status->addMessage(new KxMessage("qlx", "376", text.c_str(), nullptr, nullptr));
  status->markFailure();
}

// True, with the report, when the call just made left an error number.
bool cfpiFailed(const char *label, const KxString &catalog, KxStatus *status) {
  const int error = cfpi().get_cf_errno();
  if (error == 0) return false;
  reportCfpi(error, label, catalog, status);
  return true;
}

}  // namespace

OrvexCatalogReader::OrvexCatalogReader(KxStatus *status, const KxString &path,
                                       const unsigned long &type, const unsigned long &option)
    : cfpiInitialized(false),
      ddpLoaded(false),
      catalogPath(path),
      pathType(type),
      openOption(option) {
  KxStatus scratch;
  if (status == nullptr) status = &scratch;

  KxString cfpiName;
  OrvexUtils::getDllName(KxString("cfpi"), cfpiName, false);
  if (!loadMentorCFPI(cfpiName.c_str())) {
    KxObject::addAndShowMessage("qlx", "377", cfpiName.c_str(), nullptr);
    status->markFailure();
    return;
  }
  if (cfpi().CfPiInit(0, 0) != 1) {
    reportCfpi(cfpi().get_cf_errno(), "CfPiInit", catalogPath, status);
    return;
  }
  cfpiInitialized = true;
  if (pathType == 0) {
    pathType = cfpi().CfCatalogGetPathType(catalogPath.c_str());
    if (pathType == 0) reportCfpi(cfpi().get_cf_errno(), "CfCatalogGetPathType", catalogPath, status);
  }

  KxString ddpName;
  OrvexUtils::getDllName(KxString("mgc_ddp"), ddpName, true);
  if (loadMentorDDP(ddpName.c_str())) {
    ddpLoaded = true;
  } else {
    KxObject::addAndShowMessage("qlx", "377", ddpName.c_str(), nullptr);
    status->markFailure();
  }
}

OrvexCatalogReader::OrvexCatalogReader(const OrvexCatalogReader &other) = default;

OrvexCatalogReader &OrvexCatalogReader::operator=(const OrvexCatalogReader &other) = default;

OrvexCatalogReader::~OrvexCatalogReader() = default;

KxString *OrvexCatalogReader::getClassName() const {
  // One per process, released at exit.
  static KxString name("OrvexCatalogReader");
  return &name;
}

bool OrvexCatalogReader::isKindOf(const char *className) const {
  if (className != nullptr && OrvexCatalogReader::getClassName()->equals(className)) return true;
  return KxObject::isKindOf(className);
}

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
      status->addMessage(new KxMessage("qlx", "376", text.c_str(), nullptr, nullptr));
      status->markFailure();
    }
  }
  t.istr__delete(&soft);
  t.istr__delete(&hard);
}

KxTableEx *OrvexCatalogReader::readCatalog(KxTableEx *table, KxStatus *status) {
  KxStatus scratch;
  if (status == nullptr) status = &scratch;
  // Without a started library there is nothing to call.
  if (!cfpiInitialized || table == nullptr) {
    status->markFailure();
    return table;
  }
  const CfpiEntryPointTable &c = cfpi();

  CfCatalog *catalog =
      c.CfCatalogOpen(catalogPath.c_str(), pathType, 0, 0, 1, 0, openOption);
  if (catalog == nullptr) {
    // The library is ended on every way out, so that each start has its end.
    reportCfpi(c.get_cf_errno(), "CfCatalogOpen", catalogPath, status);
    c.CfPiExit(0);
    return table;
  }

  int row = kFirstRow;
  CfItr *entries = c.CfCatalogGetEntries(catalog, kAll, 0);
  // A failed entry scan reads as an empty catalog: it must not pass for one.
  cfpiFailed("CfCatalogGetEntries", catalogPath, status);
  while (CfEntry *entry = c.CfItrNextEntry(entries)) {
    const char *key = c.CfEntryGetKeyIndexValue(entry);
    if (key == nullptr) {
      // Reading stops here; what is held is still given back and the library ended.
      reportCfpi(c.get_cf_errno(), "CfEntryGetKeyIndexValue", catalogPath, status);
      c.CfItrQuit(entries);
      c.CfPiExit(0);
      return table;
    }
    table->setCellText(row, KeyColumn, key);

    CfItr *properties = c.CfEntryGetProperties(entry, kAll, 0);
    if (cfpiFailed("CfEntryGetProperties", catalogPath, status)) {
      // The next entry takes this row.
      if (properties != nullptr) c.CfItrQuit(properties);
      continue;
    }

    bool componentPathSeen = false;
    while (CfProperty *property = c.CfItrNextProperty(properties)) {
      const char *nameText = c.CfPropertyGetName(property);
      if (cfpiFailed("CfPropertyGetName", catalogPath, status)) continue;
      if (nameText == nullptr) {
        reportCfpi(0, "CfPropertyGetName", catalogPath, status);
        continue;
      }
      const KxString name(nameText);

      KxString text;
      CfItr *values = c.CfPropertyGetValues(property, kAll, 0);
      if (cfpiFailed("CfPropertyGetValues", catalogPath, status)) {
        if (values != nullptr) c.CfItrQuit(values);
        continue;
      }
      while (const char *value = c.CfItrNextValue(values)) {
        if (cfpiFailed("CfItrNextValue", catalogPath, status)) continue;
        if (!text.isEmpty()) text.append(getPropValSeparator());
        text.append(value);
      }

      if (name.equals("mgc_component_path")) {
        convertPath(text, status);
        table->setCellText(row, DirectoryColumn, text);
        componentPathSeen = true;
      } else if (name.equals("mgc_map_path")) {
        convertPath(text, status);
        table->setCellText(row, MapColumn, text);
      } else if (name.equals("mgc_comps")) {
        table->setCellText(row, CompColumn, text);
      } else if (name.equals("COMP")) {
        if (!text.equals("mgc_comps")) table->setCellText(row, CompColumn, text);
      }

      c.CfItrReset(values);
      cfpiFailed("CfItrReset", catalogPath, status);
      c.CfItrQuit(values);
      cfpiFailed("CfItrQuit", catalogPath, status);
    }
    c.CfItrQuit(properties);
    cfpiFailed("CfItrQuit", catalogPath, status);

    if (!componentPathSeen) {
      KxString mapPath;
      table->getCellText(row, MapColumn, mapPath);
      if (!mapPath.isEmpty()) {
        table->setCellText(row, DirectoryColumn, KxFile::getParentDir(mapPath.c_str(), 1));
      }
    }
    ++row;
  }
  c.CfItrQuit(entries);
  cfpiFailed("CfItrQuit", catalogPath, status);

  if (c.CfPiExit(0) == 0) reportCfpi(c.get_cf_errno(), "CfPiExit", catalogPath, status);
  return table;
}
