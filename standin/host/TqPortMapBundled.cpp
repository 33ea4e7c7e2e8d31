/*
 * A port map that hands out its two ends as objects, where TqPortMap's getters give their names;
 * the ends still belong to the association, so callers must not delete them.
 */
#include "TqPortMapBundled.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqPortMapAssociation.h"

TqPortMapBundled::TqPortMapBundled(int index, const char *portName, const char *pinName,
                                   int pinTypeId)
    : TqPortMap(index, portName, pinName, pinTypeId) {}

TqPortMapBundled::~TqPortMapBundled() = default;

ORVEX_CLASS_IDENTITY(TqPortMapBundled, TqPortMap)

TqPortMapEnd *TqPortMapBundled::getPortEnd() const { return getAssociationObject()->getPortEnd(); }

TqPortMapEnd *TqPortMapBundled::getPinEnd() const { return getAssociationObject()->getPinEnd(); }

// Nothing is visited between the start and closing calls; the second is made whatever the first
// returned.
KxStatus *TqPortMapBundled::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqPortMapBundled(this));
  result.note(visitor->visitTqPortMapBundled(this));
  return result.get();
}
