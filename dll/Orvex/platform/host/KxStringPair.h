// A name and a value text, as passed in the host's property lists.
#pragma once

#include "KxString.h"

class HOST_API KxStringPair : public KxObject {
 public:
  KxStringPair();
  KxStringPair(const char *name, const char *value);
  KxStringPair(const KxStringPair &other);
  KxStringPair &operator=(const KxStringPair &other);
  ~KxStringPair() override;

  const KxString &getName() const { return first; }
  const KxString &getValue() const { return second; }
  void setName(const char *name) { first = name; }
  void setValue(const char *value) { second = value; }

  KxString *getClassName() const override;
  const KxString *getObjectKey() const override { return &first; }
  // Same name and value.
  bool isEqual(const KxObject *other) const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;
  // "name=value"
  KxString *toString(KxString &out) const override;

 private:
  KxString first;
  KxString second;
};
