// Base of a symbol's ports: pin type, display attribute and the port's flags. A port whose name
// holds a range (D<0..7>) is a bus (TqPortBundled), any other a scalar port (TqPortReference).
#pragma once

#include "KxPinType.h"
#include "TqDbObject.h"
#include "TqDisplayAttrSymbolPort.h"

class HOST_API TqPort : public TqDbObject {
 public:
  explicit TqPort(const char *name);
  ~TqPort() override;

  // The pin type (ids 0 to 14 of the host's table, see TqUtil). Owned by the port.
  KxPinType *getPinType() { return &pinType; }
  // Fills out with the port's pin type: ids of every domain.
  void getPinType(KxPinType &out) const;
  void setPinType(int id);
  // Never null: every port has one. Owned by the port.
  TqDisplayAttrSymbolPort *getDisplayAttr() const { return &displayAttr; }

  bool isGlobal() const { return global; }
  void setGlobal(bool value) { global = value; }
  // A bubble at the pin: the port is drawn inverted.
  bool isInverted() const { return inverted; }
  void setInverted(bool value) { inverted = value; }
  bool isLocked() const { return locked; }
  void setLocked(bool value) { locked = value; }
  virtual bool isBus() const { return false; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxPinType pinType;
  // Held in place: a port never goes without one, and a library has a port for every pin.
  mutable TqDisplayAttrSymbolPort displayAttr;
  bool global;
  bool inverted;
  bool locked;
};
