// The pin type of a host port: a KxType whose ids are the host's pin-type codes. An empty pin type
// has the id 0 in every domain until it is set.
#pragma once

#include "KxType.h"

class HOST_API KxPinType : public KxType {
 public:
  KxPinType() : KxType(0) {}
  explicit KxPinType(int id) : KxType(id) {}
  ~KxPinType() override;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;
};
