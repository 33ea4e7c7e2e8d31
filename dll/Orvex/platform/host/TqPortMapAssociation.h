// The association a port map makes between a symbol's port (or a global signal) and a physical
// pin: it holds both ends.
#pragma once

#include "KxObject.h"

class TqPortMapEnd;

class HOST_API TqPortMapAssociation : public KxObject {
 public:
  // Takes both ends.
  TqPortMapAssociation(TqPortMapEnd *portEnd, TqPortMapEnd *pinEnd);
  ~TqPortMapAssociation() override;
  TqPortMapAssociation(const TqPortMapAssociation &) = delete;
  TqPortMapAssociation &operator=(const TqPortMapAssociation &) = delete;

  TqPortMapEnd *getPortEnd() const { return portEnd; }
  TqPortMapEnd *getPinEnd() const { return pinEnd; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  TqPortMapEnd *portEnd;
  TqPortMapEnd *pinEnd;
};
