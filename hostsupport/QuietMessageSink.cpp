/*
 * Installs itself as the host's sink on construction and reinstalls the one it displaced on
 * destruction, so nested sinks must end in reverse order of creation.
 */
#include "QuietMessageSink.h"

#include "KxMessage.h"

QuietMessageSink::QuietMessageSink(Log choice)
    : logChoice(choice), previous(KxMessageSink::install(this)) {
  if (logChoice != Log::Kept) KxMessageSink::clearLog();
}

QuietMessageSink::~QuietMessageSink() {
  if (logChoice == Log::EmptiedAround) KxMessageSink::clearLog();
  KxMessageSink::install(previous);
}

void QuietMessageSink::show(const KxMessage &message) {
  // An empty group means no note was requested.
  if (notedGroup.empty()) return;
  if (message.getGroup().equals(notedGroup.c_str()) &&
      message.getNumber().equals(notedNumber.c_str())) {
    notedText = message.getText().c_str();
  }
}

void QuietMessageSink::noteTextOf(const std::string &group, const std::string &number) {
  notedGroup = group;
  notedNumber = number;
}
