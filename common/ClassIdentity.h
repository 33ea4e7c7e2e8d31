// The class name and kind test of a class of the host's kind, the same way for the system's classes
// and the host stand-in's: the name is made on first use and released at process exit, so no class
// leaves a block behind; a class is of its own kind by its exact name, whatever name a subclass
// gives itself. The expanding source includes KxString.h.
#pragma once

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
