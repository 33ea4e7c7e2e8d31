// A port map of a bus port (D<0..7>); it gives its two ends itself.
#pragma once

#include "TqPortMap.h"

class HOST_API TqPortMapBundled : public TqPortMap {
 public:
  TqPortMapBundled(int symbolIndex, const char *portName, const char *pinName, int pinTypeId);
  ~TqPortMapBundled() override;

  TqPortMapEnd *getPortEnd() const;
  TqPortMapEnd *getPinEnd() const;

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
};
