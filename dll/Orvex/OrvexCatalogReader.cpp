#include "OrvexCatalogReader.h"

#include "KxFile.h"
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

bool cfpiFailed() { return cfpi().get_cf_errno() != 0; }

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
    status->markFailure();
    return;
  }
  cfpiInitialized = true;
  if (pathType == 0) pathType = cfpi().CfCatalogGetPathType(catalogPath.c_str());

  KxString ddpName;
  OrvexUtils::getDllName(KxString("mgc_ddp"), ddpName, true);
  if (loadMentorDDP(ddpName.c_str())) {
    ddpLoaded = true;
  } else {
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
  t.istr__new(&soft);
  t.istr__new(&hard);
  t.istr__copy_from_static(path.c_str(), soft);
  const int ddpStatus = t.ddp__get_hard_path_name(soft, hard);
  if (ddpStatus == DDP_STATUS_OK || ddpStatus == static_cast<int>(DDP_STATUS_INFO)) {
    path = t.istr__c_string(hard);
  } else {
    // An unresolved path keeps the catalog's text rather than an empty one.
    status->markFailure();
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
    status->markFailure();
    c.CfPiExit(0);
    return table;
  }

  int row = kFirstRow;
  CfItr *entries = c.CfCatalogGetEntries(catalog, kAll, 0);
  // A failed entry scan reads as an empty catalog: it must not pass for one.
  if (cfpiFailed()) status->markFailure();
  while (CfEntry *entry = c.CfItrNextEntry(entries)) {
    const char *key = c.CfEntryGetKeyIndexValue(entry);
    if (key == nullptr) {
      // Reading stops here; what is held is still given back and the library ended.
      status->markFailure();
      c.CfItrQuit(entries);
      c.CfPiExit(0);
      return table;
    }
    table->setCellText(row, KeyColumn, key);

    CfItr *properties = c.CfEntryGetProperties(entry, kAll, 0);
    if (cfpiFailed()) {
      // The next entry takes this row.
      status->markFailure();
      if (properties != nullptr) c.CfItrQuit(properties);
      continue;
    }

    bool componentPathSeen = false;
    while (CfProperty *property = c.CfItrNextProperty(properties)) {
      const char *nameText = c.CfPropertyGetName(property);
      if (cfpiFailed() || nameText == nullptr) {
        status->markFailure();
        continue;
      }
      const KxString name(nameText);

      KxString text;
      CfItr *values = c.CfPropertyGetValues(property, kAll, 0);
      if (cfpiFailed()) {
        status->markFailure();
        if (values != nullptr) c.CfItrQuit(values);
        continue;
      }
      while (const char *value = c.CfItrNextValue(values)) {
        if (cfpiFailed()) {
          status->markFailure();
          continue;
        }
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
      if (cfpiFailed()) status->markFailure();
      c.CfItrQuit(values);
      if (cfpiFailed()) status->markFailure();
    }
    c.CfItrQuit(properties);
    if (cfpiFailed()) status->markFailure();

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
  if (cfpiFailed()) status->markFailure();

  if (c.CfPiExit(0) == 0) status->markFailure();
  return table;
}
