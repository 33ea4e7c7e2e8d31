// The class name and kind test of the system's classes, the same way for every class, as the host
// has them for its data model. The name is made on first use and released at process exit, so no
// class leaves a block behind; a class is of its own kind by its exact name, whatever name a
// subclass gives itself. Internal to the library.
#pragma once

#include "KxString.h"

// getClassName alone, for a class that leaves the kind test to its base.
#define ORVEX_CLASS_NAME(Class)           \
  KxString *Class::getClassName() const { \
    static KxString name(#Class);         \
    return &name;                         \
  }

#define ORVEX_CLASS_IDENTITY(Class, Base)                                                  \
  ORVEX_CLASS_NAME(Class)                                                                  \
  bool Class::isKindOf(const char *className) const {                                      \
    if (className != nullptr && Class::getClassName()->equals(className)) return true;     \
    return Base::isKindOf(className);                                                      \
  }
