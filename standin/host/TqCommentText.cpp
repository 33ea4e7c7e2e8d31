/*
 * Holds a comment's text with its box, justification and rotation, and hands itself to a visitor.
 */
#include "TqCommentText.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqCommentText::TqCommentText(const char *value)
    : text(value), charHeight(0), box{0, 0, 0, 0}, mirrored(false) {}

TqCommentText::~TqCommentText() = default;

ORVEX_CLASS_IDENTITY(TqCommentText, TqGraphic)

void TqCommentText::setBox(int x1, int y1, int x2, int y2) {
  // The corners are kept in the order given, without sorting.
  box[0] = x1;
  box[1] = y1;
  box[2] = x2;
  box[3] = y2;
}

void TqCommentText::setJustification(int code, Domain domain) {
  // The code is set both as the default id and as the id within domain.
  justification.setDefaultId(code);
  justification.setTypeId(domain, code);
}

void TqCommentText::setRotation(int code, Domain domain) {
  rotation.setDefaultId(code);
  rotation.setTypeId(domain, code);
}

KxStatus *TqCommentText::accept(TqDbObjectVisitor *visitor) {
  return visitor->visitTqCommentText(this);
}
