// Class name and kind test of a data-model class, the same way for every class.
#pragma once

#include <cstring>

#include "KxString.h"

#define TQ_CLASS_IDENTITY(Class, Base)                                        \
  KxString *Class::getClassName() const {                                     \
    static KxString *name = new KxString(#Class);                             \
    return name;                                                              \
  }                                                                           \
  bool Class::isKindOf(const char *className) const {                         \
    if (className != nullptr && std::strcmp(className, #Class) == 0) return true; \
    return Base::isKindOf(className);                                         \
  }

#include "KxStatus.h"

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
