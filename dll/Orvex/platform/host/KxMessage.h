// One host message: a group, a number and up to three argument texts; its text comes from the
// message catalog (KxMessageCatalog).
#pragma once

#include "KxString.h"

class HOST_API KxMessage : public KxObject {
 public:
  // Any argument may be null: a null argument is absent, not empty.
  KxMessage(const char *group, const char *number, const char *arg1 = nullptr,
            const char *arg2 = nullptr, const char *arg3 = nullptr);
  KxMessage(const KxMessage &other);
  KxMessage &operator=(const KxMessage &other);
  ~KxMessage() override;

  const KxString &getGroup() const { return group; }
  const KxString &getNumber() const { return number; }
  // index 0 to 2; null for an absent argument or an index out of range.
  const KxString *getArg(int index) const;
  int getArgCount() const;

  // The catalog text with the arguments filled in.
  KxString getText() const;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  // Same group, number and arguments.
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;
  // "<group> <number>: <text>"
  KxString *toString(KxString &out) const override;

 private:
  KxString group;
  KxString number;
  KxString args[3];
  bool present[3];
};
