// The revision state of a symbol. A symbol starts as a draft (revision 0) while it is being built;
// setRevision(1) releases it as its first revision, which the host does once a symbol is
// complete (the import does it at the end of each symbol).
#pragma once

#include "KxObject.h"

class HOST_API TqSymbolRevision : public KxObject {
 public:
  TqSymbolRevision() : revision(0) {}
  ~TqSymbolRevision() override;

  virtual int getRevision() const { return revision; }
  // Negative revisions are refused (ignored).
  virtual void setRevision(int value);
  bool isReleased() const { return revision > 0; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  int revision;
};
