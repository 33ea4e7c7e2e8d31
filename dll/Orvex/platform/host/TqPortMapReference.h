// A port map of a scalar port or of a global signal; its ends come from its association object.
#pragma once

#include "TqPortMap.h"

class HOST_API TqPortMapReference : public TqPortMap {
 public:
  TqPortMapReference(int symbolIndex, const char *portName, const char *pinName, int pinTypeId);
  ~TqPortMapReference() override;

  // Never null; owned by the port map.
  TqPortMapAssociation *getAssociation() const { return getAssociationObject(); }

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
};
