// The outcome of an operation: a failure mark and the messages that explain it. Operations that can
// fail take a KxStatus* and return one; nothing is thrown.
#pragma once

#include "KxObject.h"

class KxListOb;
class KxMessage;
class KxString;

class HOST_API KxStatus : public KxObject {
 public:
  // What reset clears.
  enum ResetFlags { ResetFailure = 0x1, ResetMessages = 0x2, ResetAll = 0xFFFF };

  KxStatus();
  ~KxStatus() override;
  KxStatus(const KxStatus &) = delete;
  KxStatus &operator=(const KxStatus &) = delete;

  // The success test: true while no failure has been recorded. The level is the host's severity
  // level; every level from 1 up fails once the status is marked, level 0 and below always pass.
  bool isSuccess(int level = 1) const;
  bool isFailure() const { return failed; }
  // The failure mark: records a failure and returns this status.
  KxStatus *markFailure();
  // Takes ownership of message (null is ignored) and returns this status; a message alone does
  // not mark a failure.
  KxStatus *addMessage(KxMessage *message);

  int getMessageCount() const;
  // The message at index, or null out of range; owned by the status.
  KxMessage *getMessage(int index) const;
  const KxListOb &getMessages() const { return *messages; }
  // The texts of all messages, in order, each on a line of its own.
  KxString getMessageText() const;

  // Clears what the flags select (ResetFlags); reset(0xFFFF) makes the status as new.
  void reset(int flags = ResetAll);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxString *toString(KxString &out) const override;

 private:
  KxListOb *messages;
  bool failed;
};
