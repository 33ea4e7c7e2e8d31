#include "TqPortMapEnd.h"

#include "TqClassIdentity.h"

TqPortMapEnd::TqPortMapEnd(const char *name, int pinTypeId)
    : endName(new KxString(name)), pinType(new KxPinType(pinTypeId)) {
  pinType->setTypeId(0, pinTypeId);
}

TqPortMapEnd::~TqPortMapEnd() {
  delete pinType;
  delete endName;
}

TQ_CLASS_IDENTITY(TqPortMapEnd, KxObject)

void TqPortMapEnd::setName(const char *name) { endName->assign(name); }
