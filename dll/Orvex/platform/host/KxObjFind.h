// Finds a node of the host's configuration tree by path, from a start node or from the root.
#pragma once

#include "KxObject.h"

class KxConfig;

class HOST_API KxObjFind : public KxObject {
 public:
  // A null start searches from the root of the configuration tree.
  explicit KxObjFind(KxConfig *start = nullptr);
  ~KxObjFind() override;

  // Looks up path below the start node. node receives the node, or null when there is none and
  // create is false; with create, missing nodes are made (empty values). A missing node marks
  // status failed (no message); a null status is allowed. Returns status.
  KxStatus *getObj(const char *path, KxConfig *&node, KxStatus *status, bool create);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxConfig *start;
};
