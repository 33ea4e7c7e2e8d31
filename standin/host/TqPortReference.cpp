/*
 * A port that shows a visitor its start call, then its display attribute, then the closing call,
 * going on whatever status each step returns.
 */
#include "TqPortReference.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqDisplayAttrSymbolPort.h"

TqPortReference::TqPortReference(const char *name) : TqPort(name) {}

TqPortReference::~TqPortReference() = default;

ORVEX_CLASS_IDENTITY(TqPortReference, TqPort)

KxStatus *TqPortReference::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqPortReference(this));
  result.note(getDisplayAttr()->accept(visitor));
  result.note(visitor->visitTqPortReference(this));
  return result.get();
}
