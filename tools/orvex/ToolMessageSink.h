// The tool's host message sink: shows every message once on standard error as
// "<group> <number>: <text>" and counts them, so that the run's summary can say how many there were.
#pragma once

#include <vector>

#include "KxMessage.h"
#include "KxMessageSink.h"

class KxStatus;

class ToolMessageSink : public KxMessageSink {
 public:
  // Installs itself; the destructor restores the sink it replaced.
  ToolMessageSink();
  ~ToolMessageSink() override;

  void show(const KxMessage &message) override;
  // Shows the status's messages that have not been shown yet (a status collects some messages
  // that the host never shows).
  void showStatus(const KxStatus &status);

  int getShownCount() const { return static_cast<int>(shown.size()); }
  // True when a message of that group and number was shown.
  bool hasShown(const char *group, const char *number) const;

 private:
  KxMessageSink *previous;
  std::vector<KxMessage> shown;
};
