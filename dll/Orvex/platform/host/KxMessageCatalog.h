// The host's message texts by group and number. Texts hold %1, %2 and %3 for the message's
// arguments (an absent argument gives nothing) and %% for a percent sign; nothing else in a text
// or an argument is interpreted, so any argument text is safe.
#pragma once

#include "KxString.h"

class KxMessage;

class HOST_API KxMessageCatalog {
 public:
  // Adds or replaces the text of (group, number). Returns true when the entry is new.
  static bool registerText(const char *group, const char *number, const char *text);
  // The registered text, or null when there is none.
  static const KxString *findText(const char *group, const char *number);
  // The message's catalog text with its arguments filled in; an unknown message gives
  // "<group> <number>" followed by its arguments, each after a space.
  static KxString getText(const KxMessage &message);
  // Fills %1 to %3 of pattern with the given arguments (null ones give nothing).
  static KxString expand(const char *pattern, const KxString *arg1, const KxString *arg2,
                         const KxString *arg3);
};
