/*
 * Reads a component catalog into the caller's table through OrvexParser, with both option
 * arguments zero, and takes success from status alone.
 */
#include "CatalogTable.h"

#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "OrvexParser.h"

bool CatalogTable::read(const std::string &catalogFile, KxTableEx &table, KxStatus &status) {
  OrvexParser parser;
  const unsigned long askTheLibrary = 0;
  const unsigned long openOption = 0;
  parser.readCatalog(&status, &table, KxString(catalogFile.c_str()), askTheLibrary, openOption);
  return status.isSuccess(1);
}
