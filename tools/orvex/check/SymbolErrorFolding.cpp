/*
 * Assigns the failed vendor calls in a status to symbols and plans which to show. The marks, set
 * during the import, divide the message indexes into one stretch per symbol; the plan then keeps
 * the first failure of each symbol and counts the later ones against it. Marks and status must
 * come from the same run, as a mark is nothing but a message count.
 */
#include "SymbolErrorFolding.h"

#include <algorithm>
#include <cstring>

#include "KxMessage.h"
#include "KxStatus.h"

void SymbolErrorFolding::markSymbol(int messageCount, const std::string &vendorName) {
  marks.push_back({messageCount, vendorName});
}

bool SymbolErrorFolding::isFailedCall(const KxMessage &message) {
  return std::strcmp(message.getGroup().c_str(), "qlx") == 0 &&
         std::strcmp(message.getNumber().c_str(), "376") == 0;
}

bool SymbolErrorFolding::isFailedOpen(const KxMessage &message) {
  if (!isFailedCall(message)) return false;
  const KxString *report = message.getArg(0);
  return report != nullptr && std::strstr(report->c_str(), " from ddp__open_symbol ") != nullptr;
}

int SymbolErrorFolding::symbolOf(int index, const KxMessage &message) const {
  // The last symbol reached at or before the message.
  const auto after =
      std::upper_bound(marks.begin(), marks.end(), index,
                       [](int position, const Mark &mark) { return position < mark.messageCount; });
  // With marks at 3 and 7, message 5 gives symbol 0, message 7 gives 1 and message 2 gives -1. The
  // search needs the marks in ascending order.
  const int symbol = static_cast<int>(after - marks.begin()) - 1;
  // A failed open is the start of the symbol the importer reaches next.
  if (isFailedOpen(message)) {
    // With the same marks, a failed open at 6 goes to symbol 1, not 0; after the last mark there
    // is no next symbol, so -1.
    return symbol + 1 < static_cast<int>(marks.size()) ? symbol + 1 : -1;
  }
  return symbol;
}

SymbolErrorFolding::Plan SymbolErrorFolding::plan(const KxStatus &status) const {
  const int count = status.getMessageCount();
  Plan plan;
  plan.folded.assign(count, false);
  plan.foldedAfter.assign(count, 0);
  plan.symbolOf.assign(count, std::string());
  // Index of the first failed call shown for each symbol, -1 while none.
  std::vector<int> firstFailure(marks.size(), -1);
  for (int i = 0; i < count; ++i) {
    const KxMessage *message = status.getMessage(i);
    if (message == nullptr || !isFailedCall(*message)) continue;
    const int symbol = symbolOf(i, *message);
    // A failure without a symbol is neither folded nor named, so it stays shown.
    if (symbol < 0) continue;
    int &first = firstFailure[static_cast<std::size_t>(symbol)];
    if (first < 0) {
      first = i;
      plan.symbolOf[static_cast<std::size_t>(i)] =
          marks[static_cast<std::size_t>(symbol)].vendorName;
      continue;
    }
    plan.folded[static_cast<std::size_t>(i)] = true;
    ++plan.foldedAfter[static_cast<std::size_t>(first)];
  }
  return plan;
}
