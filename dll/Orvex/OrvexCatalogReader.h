// Reads a vendor component catalog through the catalog library into a host table: one row per
// entry (from row 2) with its key, component directory, map file and component value.
#pragma once

#include "KxObject.h"
#include "KxString.h"
#include "OrvexExport.h"

class KxStatus;
class KxTableEx;
struct CfEntryT;
struct CfItrT;
struct CfPropertyT;

class ORVEX_API OrvexCatalogReader : public KxObject {
 public:
  // The path type that has the catalog library tell it from the catalog.
  static constexpr unsigned long PathTypeFromLibrary = 0;

  // Binds and starts the catalog library, settles the path type of the catalog at path (type
  // PathTypeFromLibrary: asked of the library) and binds the symbol library for path conversion;
  // option goes to the catalog's open. Failures go to status only.
  OrvexCatalogReader(KxStatus *status, const KxString &path, const unsigned long &type,
                     const unsigned long &option);
  // Copies neither bind nor start anything.
  OrvexCatalogReader(const OrvexCatalogReader &other);
  OrvexCatalogReader &operator=(const OrvexCatalogReader &other);
  // Both libraries stay loaded; the catalog library is ended by readCatalog.
  ~OrvexCatalogReader() override;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

  bool isCfpiInitialized() const { return cfpiInitialized; }
  bool isDDPLoaded() const { return ddpLoaded; }
  unsigned long getPathType() const { return pathType; }

  // Fills table (columns 1 to 4, rows from 2) and ends the catalog library. Returns table.
  KxTableEx *readCatalog(KxTableEx *table, KxStatus *status);

 private:
  // How the read of one entry ended: its row filled, left to the next entry, or the read stopped.
  enum class EntryRead { Filled, Skipped, Stopped };

  static const char *getPropValSeparator();
  void convertPath(KxString &path, KxStatus *status) const;
  EntryRead readEntry(CfEntryT *entry, int row, KxTableEx &table, KxStatus *status) const;
  // True when the property gave the entry's component directory.
  bool readProperty(CfPropertyT *property, int row, KxTableEx &table, KxStatus *status) const;
  // Appends the values, joined by the separator, to text.
  void readValues(CfItrT *values, KxString &text, KxStatus *status) const;

  bool cfpiInitialized;
  bool ddpLoaded;
  KxString catalogPath;
  unsigned long pathType;
  unsigned long openOption;
};
