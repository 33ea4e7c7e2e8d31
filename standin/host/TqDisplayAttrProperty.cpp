/*
 * Holds how a property is displayed: location, box, character height, justification, rotation,
 * colour and visibility, with equality and copying. The three coded settings go through setCode,
 * so default id and typed id always come from the same code.
 */
#include "TqDisplayAttrProperty.h"

#include "TqClassIdentity.h"

namespace {
void setCode(KxType &type, int code, Domain domain) {
  type.setDefaultId(code);
  type.setTypeId(domain, code);
}
}  // namespace

TqDisplayAttrProperty::TqDisplayAttrProperty() : charHeight(0), box{0, 0, 0, 0}, visible(true) {}

TqDisplayAttrProperty::~TqDisplayAttrProperty() = default;

ORVEX_CLASS_IDENTITY(TqDisplayAttrProperty, KxObject)

void TqDisplayAttrProperty::setBox(int x1, int y1, int x2, int y2) {
  box[0] = x1;
  box[1] = y1;
  box[2] = x2;
  box[3] = y2;
}

void TqDisplayAttrProperty::setJustification(int code, Domain domain) {
  setCode(justification, code, domain);
}
void TqDisplayAttrProperty::setRotation(int code, Domain domain) { setCode(rotation, code, domain); }
void TqDisplayAttrProperty::setColor(int code, Domain domain) { setCode(color, code, domain); }

bool TqDisplayAttrProperty::isEqual(const KxObject *other) const {
  // The kind test must come before the cast, since the fields read below exist only in this class.
  // Null is unequal to everything.
  if (other == nullptr || !other->isKindOf("TqDisplayAttrProperty")) return false;
  const auto *attr = static_cast<const TqDisplayAttrProperty *>(other);
  for (int i = 0; i < 4; ++i) {
    if (box[i] != attr->box[i]) return false;
  }
  return charHeight == attr->charHeight && location.isEqual(&attr->location) &&
         justification.isEqual(&attr->justification) && rotation.isEqual(&attr->rotation) &&
         color.isEqual(&attr->color) && visible == attr->visible;
}

// The caller owns the copy. TqDbObject::addProperty relies on it being separate, as it deletes the
// original's property afterwards.
KxObject *TqDisplayAttrProperty::clone() const { return new TqDisplayAttrProperty(*this); }
