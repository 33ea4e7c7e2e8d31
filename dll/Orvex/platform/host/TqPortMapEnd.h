// One end of a port map: the port (or global signal) end, with its pin type, or the physical pin
// end of the package.
#pragma once

#include "KxPinType.h"
#include "KxString.h"

class HOST_API TqPortMapEnd : public KxObject {
 public:
  TqPortMapEnd(const char *name, int pinTypeId);
  ~TqPortMapEnd() override;

  virtual KxString *getName() const { return &endName; }
  void setName(const char *name);
  // Pin-type ids of domain 0 (see TqUtil); the pin end of a port map has 0.
  KxPinType *getPinType() const { return &pinType; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  // Held in place: a part holds two ends for every port map.
  mutable KxString endName;
  mutable KxPinType pinType;
};
