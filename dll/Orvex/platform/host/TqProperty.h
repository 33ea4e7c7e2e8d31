// A named text value of a host object, with an optional display attribute.
#pragma once

#include "KxObject.h"
#include "KxString.h"

class TqDisplayAttrProperty;

class HOST_API TqProperty : public KxObject {
 public:
  TqProperty(const char *name, const char *value);
  ~TqProperty() override;
  TqProperty(const TqProperty &) = delete;
  TqProperty &operator=(const TqProperty &) = delete;

  virtual KxString *getName() const { return &propName; }
  // The value as text; never null.
  KxString *getValue() const { return &propValue; }
  void setValue(const char *value);
  // The display attribute, or null for a property that is not displayed. Owned.
  TqDisplayAttrProperty *getDisplayAttr() const { return displayAttr; }
  // Takes attr (null removes the display attribute).
  void setDisplayAttr(TqDisplayAttrProperty *attr);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  const KxString *getObjectKey() const override { return &propName; }
  // Same name, value and display attribute.
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;

 private:
  // Held in place: a library holds a property for every pin attribute.
  mutable KxString propName;
  mutable KxString propValue;
  TqDisplayAttrProperty *displayAttr;
};
