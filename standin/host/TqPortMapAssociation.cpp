/*
 * Joins a port end and a pin end and takes ownership of both: they are deleted with it.
 */
#include "TqPortMapAssociation.h"

#include "TqClassIdentity.h"
#include "TqPortMapEnd.h"

TqPortMapAssociation::TqPortMapAssociation(TqPortMapEnd *port, TqPortMapEnd *pin)
    : portEnd(port), pinEnd(pin) {}

TqPortMapAssociation::~TqPortMapAssociation() {
  delete pinEnd;
  delete portEnd;
}

ORVEX_CLASS_IDENTITY(TqPortMapAssociation, KxObject)
