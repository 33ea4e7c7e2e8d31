// A host attribute value with a type id per domain: the same attribute may have different codes in
// different domains (the host's Domain values). Domains without an id of their own answer the
// default id.
#pragma once

#include <map>

#include "KxObject.h"

class HOST_API KxType : public KxObject {
 public:
  explicit KxType(int defaultId = 0);
  KxType(const KxType &other) = default;
  KxType &operator=(const KxType &other) = default;
  ~KxType() override;

  virtual int getTypeId(int domain) const;
  virtual void setTypeId(int domain, int id);
  int getDefaultId() const { return defaultId; }
  void setDefaultId(int id) { defaultId = id; }
  // True once an id has been given for that domain (the default id does not count).
  bool hasTypeId(int domain) const { return ids.count(domain) != 0; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  // Same default id and the same per-domain ids, of the same class.
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;
  KxString *toString(KxString &out) const override;

 private:
  std::map<int, int> ids;
  int defaultId;
};
