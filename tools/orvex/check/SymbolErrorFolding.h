// The follow-on errors of a symbol. When a symbol file cannot be opened the system goes on, and
// each later call on that symbol fails as well: one cause, several messages. This records where
// each symbol's messages begin in the import's status, so that the tool shows a symbol's first
// failed vendor call and sums up the rest in one line.
#pragma once

#include <string>
#include <vector>

class KxMessage;
class KxStatus;

class SymbolErrorFolding {
 public:
  // Called as the importer reaches a symbol, with the number of messages its status holds then.
  void markSymbol(int messageCount, const std::string &vendorName);
  void clear() { marks.clear(); }

  // What to do with the status's messages, by index: shown, or folded into the sum-up that
  // follows the symbol's first failed call.
  struct Plan {
    std::vector<bool> folded;
    // For a shown message: how many of its symbol's later failures were folded (0: none), and the
    // symbol's vendor name.
    std::vector<int> foldedAfter;
    std::vector<std::string> symbolOf;
  };
  Plan plan(const KxStatus &status) const;

  // A failed vendor call (qlx 376), and among those the failed open of a symbol: the open comes
  // before the importer reaches the symbol, so it starts the symbol's messages.
  static bool isFailedCall(const KxMessage &message);
  static bool isFailedOpen(const KxMessage &message);

 private:
  struct Mark {
    int messageCount;
    std::string vendorName;
  };
  // The symbol a message belongs to, as an index of marks; -1 for none (messages of the map file
  // or the component as a whole come before the first symbol or carry no symbol's call).
  int symbolOf(int index, const KxMessage &message) const;

  std::vector<Mark> marks;
};
