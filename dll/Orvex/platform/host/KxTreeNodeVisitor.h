// Base of the host's visitors over trees of objects: carries the status the visits report into.
#pragma once

#include "KxObject.h"

class KxListString;

class HOST_API KxTreeNodeVisitor : public KxObject {
 public:
  // status and names are borrowed; either may be null.
  explicit KxTreeNodeVisitor(KxStatus *status = nullptr, KxListString *names = nullptr);
  ~KxTreeNodeVisitor() override;
  KxTreeNodeVisitor(const KxTreeNodeVisitor &) = delete;
  KxTreeNodeVisitor &operator=(const KxTreeNodeVisitor &) = delete;

  KxStatus *getStatus() const { return visitStatus; }
  void setStatus(KxStatus *status) { visitStatus = status; }
  KxListString *getNames() const { return nameList; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxStatus *visitStatus;
  KxListString *nameList;
};
