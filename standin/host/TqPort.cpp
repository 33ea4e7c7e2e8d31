/*
 * A named port that starts with its flags off and makes itself the parent of the display attribute
 * it holds.
 */
#include "TqPort.h"

#include "TqClassIdentity.h"

TqPort::TqPort(const char *name)
    : TqDbObject(name),
      global(false),
      inverted(false),
      locked(false) {
  displayAttr.setParent(this);
}

TqPort::~TqPort() = default;

ORVEX_CLASS_IDENTITY(TqPort, TqDbObject)

void TqPort::getPinType(KxPinType &out) const { out = pinType; }

void TqPort::setPinType(int id) {
  pinType = KxPinType(id);
  pinType.setTypeId(0, id);
}
