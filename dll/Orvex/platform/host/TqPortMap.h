// Base of the port maps of an electrical part: ties a port of the symbol of one function (or a
// global signal) to a physical pin. Its name is the port's name; properties such as "PIN_GROUP".
#pragma once

#include "TqDbObject.h"

class TqPortMapAssociation;
class TqPortMapEnd;

class HOST_API TqPortMap : public TqDbObject {
 public:
  // symbolIndex: the map file's SYMBOL number - 1 (-1 for a global port map).
  TqPortMap(int symbolIndex, const char *portName, const char *pinName, int pinTypeId);
  ~TqPortMap() override;

  int getSymbolIndex() const { return symbolIndex; }
  const KxString *getPortName() const;
  const KxString *getPinName() const;
  // A global port map ties a power, ground or no-connect signal to a pin.
  bool isGlobal() const { return global; }
  void setGlobal(bool value) { global = value; }
  bool isSwappable() const { return swappable; }
  void setSwappable(bool value) { swappable = value; }
  bool isPhysical() const { return physical; }
  void setPhysical(bool value) { physical = value; }
  int getFlags() const { return flags; }
  void setFlags(int value) { flags = value; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 protected:
  TqPortMapAssociation *getAssociationObject() const { return association; }

 private:
  int symbolIndex;
  TqPortMapAssociation *association;
  bool global;
  bool swappable;
  bool physical;
  int flags;
};
