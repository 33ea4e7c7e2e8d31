// The tool's host message sink: shows every message once on standard error as
// "<group> <number>: <text>" and counts them, so that the run's summary can say how many there
// were. A run that refuses every line of a large file raises one message per line: showing one
// costs the same however many came before, and past kShownPerNumber of one group and number the
// rest are counted and summed up in one line when the job ends.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "KxMessage.h"
#include "KxMessageSink.h"

class KxStatus;
class SymbolErrorFolding;

class ToolMessageSink : public KxMessageSink {
 public:
  static constexpr int kShownPerNumber = 100;

  // Installs itself; the destructor restores the sink it replaced.
  ToolMessageSink();
  ~ToolMessageSink() override;

  void show(const KxMessage &message) override;
  // Shows the status's messages that have not been shown yet (a status collects some messages
  // that the host never shows). With a folding, a symbol's failed vendor calls after its first
  // are summed up in one line after that one.
  void showStatus(const KxStatus &status, const SymbolErrorFolding *folding = nullptr);
  // "... and 39,900 more tqdm 104" for each group and number past the cap, in the order they
  // reached it; each count is summed up once.
  void showCounted();

  // Distinct messages so far, shown or counted.
  int getShownCount() const { return static_cast<int>(seen.size()); }
  // True when a message of that group and number was shown or counted.
  bool hasShown(const char *group, const char *number) const;

  // "39,900"
  static std::string groupThousands(long long n);

 private:
  struct NumberCount {
    int shown = 0;
    long long counted = 0;  // past the cap, not yet summed up
  };

  static std::string keyOf(const KxMessage &message);
  static std::string numberKeyOf(const char *group, const char *number);

  KxMessageSink *previous;
  std::unordered_set<std::string> seen;
  std::unordered_map<std::string, NumberCount> perNumber;
  // Group and number of each entry of perNumber that reached the cap, in that order.
  std::vector<std::pair<std::string, std::string>> capped;
};
