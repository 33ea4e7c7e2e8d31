/*
 * Ties a port name to a pin name for one symbol index, keeping both in the two ends of an
 * association it owns, where the getters read them; the pin type goes to the port end, and the pin
 * end gets 0.
 */
#include "TqPortMap.h"

#include "TqClassIdentity.h"
#include "TqPortMapAssociation.h"
#include "TqPortMapEnd.h"

TqPortMap::TqPortMap(int index, const char *portName, const char *pinName, int pinTypeId)
    : TqDbObject(portName),
      symbolIndex(index),
      association(new TqPortMapAssociation(new TqPortMapEnd(portName, pinTypeId),
                                           new TqPortMapEnd(pinName, 0))),
      global(false),
      swappable(false),
      physical(true),
      flags(0) {}

TqPortMap::~TqPortMap() { delete association; }

ORVEX_CLASS_IDENTITY(TqPortMap, TqDbObject)

const KxString *TqPortMap::getPortName() const { return association->getPortEnd()->getName(); }

const KxString *TqPortMap::getPinName() const { return association->getPinEnd()->getName(); }
