/*
 * Keeps a revision number; a negative value is ignored and the previous one stays.
 */
#include "TqSymbolRevision.h"

#include "TqClassIdentity.h"

TqSymbolRevision::~TqSymbolRevision() = default;

TQ_CLASS_IDENTITY(TqSymbolRevision, KxObject)

void TqSymbolRevision::setRevision(int value) {
  if (value >= 0) revision = value;
}
