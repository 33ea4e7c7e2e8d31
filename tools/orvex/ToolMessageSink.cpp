#include "ToolMessageSink.h"

#include <cstdio>
#include <string>

#include "KxStatus.h"
#include "ProgressBar.h"

// Keeps the sink that was installed before, for the destructor to put back; nested sinks must
// therefore end in the reverse order of their making.
ToolMessageSink::ToolMessageSink() : previous(KxMessageSink::install(this)) {}

ToolMessageSink::~ToolMessageSink() { KxMessageSink::install(previous); }

void ToolMessageSink::show(const KxMessage &message) {
  for (const KxMessage &earlier : shown) {
    if (earlier.isEqual(&message)) return;
  }
  shown.push_back(message);
  std::string text = message.getText().c_str();
  // Vendor texts carry their own line ends; one message is one line here.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  for (char &c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  ProgressBar::interrupt();
  std::fprintf(stderr, "%s %s: %s\n", message.getGroup().c_str(), message.getNumber().c_str(),
               text.c_str());
  std::fflush(stderr);
}

void ToolMessageSink::showStatus(const KxStatus &status) {
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    if (message) show(*message);
  }
}

bool ToolMessageSink::hasShown(const char *group, const char *number) const {
  for (const KxMessage &message : shown) {
    if (message.getGroup() == group && message.getNumber() == number) return true;
  }
  return false;
}
