/*
 * Keeps how a symbol's port is drawn: a rectangle, starting at zero size, with extra settings for
 * the port's text. Justification and rotation codes are each stored twice, as the default id and
 * under the caller's domain.
 */
#include "TqDisplayAttrSymbolPort.h"

#include "KxStatus.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqDisplayAttrSymbolPort::TqDisplayAttrSymbolPort()
    : TqRectangle(0, 0, 0, 0), height(0), nameVisible(true), numberVisible(false), mirrored(false) {}

TqDisplayAttrSymbolPort::~TqDisplayAttrSymbolPort() = default;

ORVEX_CLASS_IDENTITY(TqDisplayAttrSymbolPort, TqRectangle)

void TqDisplayAttrSymbolPort::setJustification(int code, Domain domain) {
  justification.setDefaultId(code);
  justification.setTypeId(domain, code);
}

void TqDisplayAttrSymbolPort::setRotation(int code, Domain domain) {
  rotation.setDefaultId(code);
  rotation.setTypeId(domain, code);
}

// Both visits run even when the first one fails; a failure of the first is what gets returned,
// otherwise the status of the second.
KxStatus *TqDisplayAttrSymbolPort::accept(TqDbObjectVisitor *visitor) {
  KxStatus *first = visitor->visitStartTqDisplayAttrSymbolPort(this);
  KxStatus *last = visitor->visitTqDisplayAttrSymbolPort(this);
  return first != nullptr && !first->isSuccess(1) ? first : last;
}
