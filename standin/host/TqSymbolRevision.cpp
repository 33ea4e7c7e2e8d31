/*
 * Holds a revision number; setRevision ignores negative values and accepts zero.
 */
#include "TqSymbolRevision.h"

#include "TqClassIdentity.h"

TqSymbolRevision::~TqSymbolRevision() = default;

ORVEX_CLASS_IDENTITY(TqSymbolRevision, KxObject)

void TqSymbolRevision::setRevision(int value) {
  if (value >= 0) revision = value;
}
