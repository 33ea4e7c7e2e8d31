// A host attribute value with a type id per domain: the same attribute may have different codes in
// different domains (the host's Domain values). Domains without an id of their own answer the
// default id.
#pragma once

#include <map>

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
  void release();

  // A type almost always carries the id of one domain, the one its code came from: that one is
  // kept in place, so that the many types of a library (some twenty per pin) need no allocation;
  // when a second domain gets an id, all of them move to a map, which takes the same room.
  enum class Held : unsigned char { None, One, Many };
  struct DomainId {
    int domain;
    int id;
  };
  union Ids {
    DomainId one;
    std::map<int, int> *many;  // owned
  };
  int defaultId;
  Held held;
  Ids ids;
};
