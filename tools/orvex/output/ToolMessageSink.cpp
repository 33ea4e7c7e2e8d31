/*
 * Filters host messages on their way to standard error. Each message becomes a key of group,
 * number and arguments; a key seen before is dropped, and a new one is either printed or, past the
 * cap for its group and number, only counted. showStatus sends a status's messages through the
 * same filter, so those already shown live do not appear twice. showCounted then prints the counts
 * held back, and is to be called once the messages are through.
 */
#include "ToolMessageSink.h"

#include "BoundedText.h"
#include "KxStatus.h"
#include "StandardError.h"
#include "SymbolErrorFolding.h"

namespace {

// One message line at most, about: a few cut arguments and the text around them.
const std::size_t kLongestLine = 4 * BoundedText::kLimit;

// Length-prefixed, so that no argument text can make two different messages one key.
void appendField(std::string &key, const char *text) {
  const std::string field = text != nullptr ? text : "";
  // Group "ab" with number "12" gives "2:ab2:12", which no other split of the same characters can
  // produce.
  key += std::to_string(field.size());
  key += ':';
  key += field;
}

}  // namespace

ToolMessageSink::ToolMessageSink() : previous(KxMessageSink::install(this)) {}

// Puts back the earlier sink whatever is installed by then, so sinks installed after this one must
// be removed first.
ToolMessageSink::~ToolMessageSink() { KxMessageSink::install(previous); }

std::string ToolMessageSink::numberKeyOf(const char *group, const char *number) {
  std::string key;
  appendField(key, group);
  appendField(key, number);
  return key;
}

std::string ToolMessageSink::keyOf(const KxMessage &message) {
  std::string key = numberKeyOf(message.getGroup().c_str(), message.getNumber().c_str());
  for (int i = 0; i < 3; ++i) {
    // An absent argument is not an empty one.
    const KxString *arg = message.getArg(i);
    // An absent argument adds "-", an empty one "+0:".
    key += arg != nullptr ? '+' : '-';
    if (arg != nullptr) appendField(key, arg->c_str());
  }
  return key;
}

void ToolMessageSink::show(const KxMessage &message) {
  // Repeats leave here before any counting, so they neither use up the cap nor add to the
  // summed-up number.
  if (!seen.insert(keyOf(message)).second) return;
  NumberCount &count =
      perNumber[numberKeyOf(message.getGroup().c_str(), message.getNumber().c_str())];
  if (count.shown >= kShownPerNumber) {
    // The first message counted since the last summary enters the pair in capped, so each pair is
    // listed once however many follow.
    if (count.counted == 0) {
      capped.emplace_back(message.getGroup().c_str(), message.getNumber().c_str());
    }
    ++count.counted;
    return;
  }
  ++count.shown;
  std::string text = message.getText().c_str();
  // Vendor texts carry their own line ends; one message is one line here.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  for (char &c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Each argument is cut already; a vendor's own text may not be.
  text = BoundedText::cut(text, kLongestLine);
  StandardError::line(std::string(message.getGroup().c_str()) + " " + message.getNumber().c_str() +
                      ": " + text);
}

void ToolMessageSink::showStatus(const KxStatus &status, const SymbolErrorFolding *folding) {
  if (folding == nullptr) {
    for (int i = 0; i < status.getMessageCount(); ++i) {
      const KxMessage *message = status.getMessage(i);
      if (message) show(*message);
    }
    return;
  }
  const SymbolErrorFolding::Plan plan = folding->plan(status);
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    const auto at = static_cast<std::size_t>(i);
    // Folded messages never reach show, so they are not marked as seen and do not count for
    // hasShown.
    if (message == nullptr || plan.folded[at]) continue;
    show(*message);
    // The count is stored at the index of the message it follows, so the summary line comes
    // directly below that message.
    if (plan.foldedAfter[at] > 0) {
      StandardError::line("... and " + groupThousands(plan.foldedAfter[at]) + " more failed " +
                          (plan.foldedAfter[at] == 1 ? "call" : "calls") + " on symbol " +
                          plan.symbolOf[at] + " after this one (--verbose shows them)");
    }
  }
}

void ToolMessageSink::showCounted() {
  if (capped.empty()) return;
  std::string lines;
  for (const auto &entry : capped) {
    NumberCount &count = perNumber[numberKeyOf(entry.first.c_str(), entry.second.c_str())];
    lines += "... and " + groupThousands(count.counted) + " more " + entry.first + " " +
             entry.second + "\n";
    // Starting again from zero lets a later message of this number enter capped anew. shown stays
    // at the cap, so such messages are still only counted.
    count.counted = 0;
  }
  capped.clear();
  StandardError::write(lines);
}

bool ToolMessageSink::hasShown(const char *group, const char *number) const {
  // show creates the entry for the first message of a group and number, so its mere presence
  // answers the question.
  return perNumber.count(numberKeyOf(group, number)) != 0;
}

std::string ToolMessageSink::groupThousands(long long n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: in 39900 that is before
    // index 2, giving 39,900.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return n < 0 ? "-" + grouped : grouped;
}
