/*
 * Looks up a configuration node by path, starting at a given node or, without one, at the
 * configuration root.
 */
#include "KxObjFind.h"

#include "KxConfig.h"
#include "KxStatus.h"

KxObjFind::KxObjFind(KxConfig *startNode) : start(startNode) {}

KxObjFind::~KxObjFind() = default;

KxStatus *KxObjFind::getObj(const char *path, KxConfig *&node, KxStatus *status, bool create) {
  KxConfig *from = start != nullptr ? start : KxConfig::getRoot();
  // The result overwrites node even when the lookup fails, so the caller's old pointer is lost.
  // Success leaves an earlier failure in status as it was.
  node = from->findPath(path, create);
  if (node == nullptr && status != nullptr) status->markFailure();
  return status;
}

KxString *KxObjFind::getClassName() const {
  static KxString name("KxObjFind");
  return &name;
}

bool KxObjFind::isKindOf(const char *className) const {
  return KxObjFind::getClassName()->equals(className) || KxObject::isKindOf(className);
}
