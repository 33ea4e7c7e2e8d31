// Base of the host's readers: a job run as init, read, close, each taking and returning the
// caller's status.
#pragma once

#include "KxObject.h"

class HOST_API KxParser : public KxObject {
 public:
  KxParser();
  ~KxParser() override;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

  // Each returns status unchanged in the base.
  virtual KxStatus *init(KxStatus *status);
  virtual KxStatus *read(KxStatus *status);
  virtual KxStatus *close(KxStatus *status);
  virtual KxStatus *parse(KxStatus *status);
  virtual KxStatus *processObject(KxStatus *status);
};
