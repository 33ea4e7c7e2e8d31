/*
 * A name and value with an optional display attribute that the property owns, and that both
 * comparison and cloning take into account.
 */
#include "TqProperty.h"

#include "TqClassIdentity.h"
#include "TqDisplayAttrProperty.h"

TqProperty::TqProperty(const char *name, const char *value)
    : propName(name), propValue(value), displayAttr(nullptr) {}

TqProperty::~TqProperty() { delete displayAttr; }

ORVEX_CLASS_IDENTITY(TqProperty, KxObject)

void TqProperty::setValue(const char *value) { propValue.assign(value); }

// Takes ownership and deletes the attribute held before; null just removes it. Setting the same
// pointer again must do nothing, or the attribute would be deleted and then kept.
void TqProperty::setDisplayAttr(TqDisplayAttrProperty *attr) {
  if (attr == displayAttr) return;
  delete displayAttr;
  displayAttr = attr;
}

bool TqProperty::isEqual(const KxObject *other) const {
  if (other == nullptr || !other->isKindOf("TqProperty")) return false;
  const auto *property = static_cast<const TqProperty *>(other);
  if (property->propName != propName || property->propValue != propValue) return false;
  // Both must have an attribute or neither, so the null check that follows covers the two of them.
  if ((displayAttr == nullptr) != (property->displayAttr == nullptr)) return false;
  return displayAttr == nullptr || displayAttr->isEqual(property->displayAttr);
}

KxObject *TqProperty::clone() const {
  auto *copy = new TqProperty(propName.c_str(), propValue.c_str());
  if (displayAttr != nullptr) {
    copy->setDisplayAttr(static_cast<TqDisplayAttrProperty *>(displayAttr->clone()));
  }
  return copy;
}
