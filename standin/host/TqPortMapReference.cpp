/*
 * A port map with its own class identity and visitor calls: a start and a closing one back to
 * back, the second made whatever the first returned, both noted in one result.
 */
#include "TqPortMapReference.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqPortMapReference::TqPortMapReference(int index, const char *portName, const char *pinName,
                                       int pinTypeId)
    : TqPortMap(index, portName, pinName, pinTypeId) {}

TqPortMapReference::~TqPortMapReference() = default;

ORVEX_CLASS_IDENTITY(TqPortMapReference, TqPortMap)

KxStatus *TqPortMapReference::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqPortMapReference(this));
  result.note(visitor->visitTqPortMapReference(this));
  return result.get();
}
