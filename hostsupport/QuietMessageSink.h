// A host message sink that shows nothing, installed over the current sink for as long as it
// lives: what keeps the host's messages off standard error where something else tells them (the
// check's findings) or nobody reads them (tests, fuzz inputs). The host still records every
// message in its log (KxMessageSink::getLog); what becomes of that log is the owner's choice.
#pragma once

#include <string>

#include "KxMessageSink.h"

class QuietMessageSink : public KxMessageSink {
 public:
  // What the sink does with the host's log of messages shown.
  enum class Log {
    Kept,           // left as it is: it records the messages as under any sink
    StartedEmpty,   // emptied when the sink is installed: it holds only the owner's messages
    EmptiedAround,  // emptied when installed and when removed: nothing the owner caused outlives it
  };

  explicit QuietMessageSink(Log choice);
  // Puts back the sink it replaced.
  ~QuietMessageSink() override;

  void show(const KxMessage &message) override;

  // Notes the text of the messages of group and number shown from now on; getNotedText gives the
  // last one's, empty when none came. For a message the host shows and puts on no status.
  void noteTextOf(const std::string &group, const std::string &number);
  const std::string &getNotedText() const { return notedText; }

 private:
  const Log logChoice;
  KxMessageSink *const previous;
  std::string notedGroup;
  std::string notedNumber;
  std::string notedText;
};
