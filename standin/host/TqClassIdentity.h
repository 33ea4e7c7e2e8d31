// The class name and kind test of a data-model class (common/ClassIdentity.h), and the result of a
// visit.
#pragma once

#include "ClassIdentity.h"
#include "KxStatus.h"
#include "KxString.h"

// Collects the results of the visits of one accept: the first failing status wins, else the last.
class TqVisitResult {
 public:
  void note(KxStatus *result) {
    if (failure == nullptr && result != nullptr && !result->isSuccess(1)) failure = result;
    last = result;
  }
  KxStatus *get() const { return failure != nullptr ? failure : last; }

 private:
  KxStatus *failure = nullptr;
  KxStatus *last = nullptr;
};
