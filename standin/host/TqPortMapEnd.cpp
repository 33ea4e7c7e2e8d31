/*
 * One side of a port map: a name that can be replaced and a pin type set from one id.
 */
#include "TqPortMapEnd.h"

#include "TqClassIdentity.h"

TqPortMapEnd::TqPortMapEnd(const char *name, int pinTypeId)
    : endName(name), pinType(pinTypeId) {
  pinType.setTypeId(0, pinTypeId);
}

TqPortMapEnd::~TqPortMapEnd() = default;

ORVEX_CLASS_IDENTITY(TqPortMapEnd, KxObject)

void TqPortMapEnd::setName(const char *name) { endName.assign(name); }
