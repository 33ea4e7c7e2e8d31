/*
 * Holds the status and name list it is given and answers class-name tests; the methods here do no
 * visiting themselves.
 */
#include "KxTreeNodeVisitor.h"

#include "KxString.h"

KxTreeNodeVisitor::KxTreeNodeVisitor(KxStatus *status, KxListString *names)
    : visitStatus(status), nameList(names) {}

KxTreeNodeVisitor::~KxTreeNodeVisitor() = default;

KxString *KxTreeNodeVisitor::getClassName() const {
  static KxString name("KxTreeNodeVisitor");
  return &name;
}

bool KxTreeNodeVisitor::isKindOf(const char *className) const {
  return KxTreeNodeVisitor::getClassName()->equals(className) || KxObject::isKindOf(className);
}
