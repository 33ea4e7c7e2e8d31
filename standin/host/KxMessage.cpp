/*
 * Carries a message as a group, a number and up to three text arguments, and leaves the wording to
 * KxMessageCatalog. Flags beside the arguments record which were given, and reading, counting and
 * comparing all follow those flags.
 */
#include "KxMessage.h"

#include "KxMessageCatalog.h"

KxMessage::KxMessage(const char *messageGroup, const char *messageNumber, const char *arg1,
                     const char *arg2, const char *arg3)
    : group(messageGroup), number(messageNumber), present{false, false, false} {
  const char *given[3] = {arg1, arg2, arg3};
  for (int i = 0; i < 3; ++i) {
    // A null argument stays absent, whereas an empty string counts as given.
    if (given[i] != nullptr) {
      args[i] = given[i];
      present[i] = true;
    }
  }
}

KxMessage::KxMessage(const KxMessage &other)
    : KxObject(other), group(other.group), number(other.number) {
  for (int i = 0; i < 3; ++i) {
    args[i] = other.args[i];
    present[i] = other.present[i];
  }
}

KxMessage &KxMessage::operator=(const KxMessage &other) {
  if (this != &other) {
    group = other.group;
    number = other.number;
    for (int i = 0; i < 3; ++i) {
      args[i] = other.args[i];
      present[i] = other.present[i];
    }
  }
  return *this;
}

KxMessage::~KxMessage() = default;

const KxString *KxMessage::getArg(int index) const {
  // Positions are kept as passed: with only arg2 given, index 1 returns it and index 0 returns
  // null.
  if (index < 0 || index > 2 || !present[index]) return nullptr;
  return &args[index];
}

// The count is no upper bound for getArg: with only arg2 given it is 1, yet the argument sits at
// index 1. Loops must visit all three positions.
int KxMessage::getArgCount() const {
  int count = 0;
  for (bool each : present)
    if (each) ++count;
  return count;
}

// The text is looked up on each call, so a pattern registered after the message was made still
// applies.
KxString KxMessage::getText() const { return KxMessageCatalog::getText(*this); }

KxString *KxMessage::getClassName() const {
  static KxString name("KxMessage");
  return &name;
}

bool KxMessage::isKindOf(const char *className) const {
  return KxMessage::getClassName()->equals(className) || KxObject::isKindOf(className);
}

bool KxMessage::isEqual(const KxObject *other) const {
  if (other == this) return true;
  if (other == nullptr || !other->isKindOf("KxMessage")) return false;
  const KxMessage *that = static_cast<const KxMessage *>(other);
  if (group != that->group || number != that->number) return false;
  for (int i = 0; i < 3; ++i) {
    // Without this test, an absent argument and an empty one could pass as equal.
    if (present[i] != that->present[i]) return false;
    if (present[i] && args[i] != that->args[i]) return false;
  }
  return true;
}

KxObject *KxMessage::clone() const { return new KxMessage(*this); }

KxString *KxMessage::toString(KxString &out) const {
  KxString text = getText();
  out.format("%s %s: %s", group.c_str(), number.c_str(), text.c_str());
  return &out;
}
