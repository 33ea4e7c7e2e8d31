// A host attribute value with a type id per domain: the same attribute may have different codes in
// different domains (the host's Domain values). Domains without an id of their own answer the
// default id.
#pragma once

#include <map>
#include <memory>

#include "KxObject.h"

class HOST_API KxType : public KxObject {
 public:
  explicit KxType(int defaultId = 0);
  KxType(const KxType &other);
  KxType &operator=(const KxType &other);
  ~KxType() override;

  virtual int getTypeId(int domain) const;
  virtual void setTypeId(int domain, int id);
  int getDefaultId() const { return defaultId; }
  void setDefaultId(int id) { defaultId = id; }
  // True once an id has been given for that domain (the default id does not count).
  bool hasTypeId(int domain) const;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  // Same default id and the same per-domain ids, of the same class.
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;
  KxString *toString(KxString &out) const override;

 private:
  // The per-domain ids in domain order.
  std::map<int, int> allIds() const;

  // A type almost always carries the id of one domain, the one its code came from: that one is
  // kept in place, so that the many types of a library need no allocation and little room; the
  // map of the others is made when a second domain gets an id.
  bool hasFirst;
  int firstDomain;
  int firstId;
  int defaultId;
  std::unique_ptr<std::map<int, int>> more;
};
