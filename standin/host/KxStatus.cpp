/*
 * Collects the outcome of an operation as a failure flag and a list of messages. The two are
 * independent: adding a message does not mark failure, and marking failure adds no message.
 */
#include "KxStatus.h"

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxString.h"

KxStatus::KxStatus() : messages(new KxListOb(true)), failed(false) {}

KxStatus::~KxStatus() { delete messages; }

// A level of zero or below succeeds even after a failure; only a positive level looks at the flag.
bool KxStatus::isSuccess(int level) const { return level <= 0 || !failed; }

KxStatus *KxStatus::markFailure() {
  failed = true;
  return this;
}

KxStatus *KxStatus::addMessage(KxMessage *message) {
  // The list takes over the message, so the caller must not delete it.
  if (message != nullptr) messages->add(message);
  return this;
}

int KxStatus::getMessageCount() const { return messages->size(); }

KxMessage *KxStatus::getMessage(int index) const {
  return static_cast<KxMessage *>(messages->at(index));
}

KxString KxStatus::getMessageText() const {
  KxString text;
  for (int i = 0; i < messages->size(); ++i) {
    text.append(getMessage(i)->getText());
    // Tests the text gathered so far, so messages "a" and "b\n" give "a\nb\n" without a blank
    // line.
    if (!text.endsWith("\n")) text.append('\n');
  }
  return text;
}

// Each flag bit clears its own half; without ResetFailure a failure stays set.
void KxStatus::reset(int flags) {
  if ((flags & ResetFailure) != 0) failed = false;
  if ((flags & ResetMessages) != 0) messages->clear();
}

KxString *KxStatus::getClassName() const {
  static KxString name("KxStatus");
  return &name;
}

bool KxStatus::isKindOf(const char *className) const {
  return KxStatus::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxString *KxStatus::toString(KxString &out) const {
  out.format("%s, %d message(s)", failed ? "failed" : "success", getMessageCount());
  return &out;
}
