// Where the host shows the messages of KxObject::addAndShowMessage: standard error unless another
// sink is installed (tests, the command-line tool). Also keeps the log of every message shown.
#pragma once

#include "KxMessage.h"

class KxListOb;

class HOST_API KxMessageSink {
 public:
  KxMessageSink();
  virtual ~KxMessageSink();
  KxMessageSink(const KxMessageSink &) = delete;
  KxMessageSink &operator=(const KxMessageSink &) = delete;

  // The default writes "<group> <number>: <text>" and a line end to standard error.
  virtual void show(const KxMessage &message);

  // Installs sink (borrowed; null restores standard error) and returns the one it replaces.
  static KxMessageSink *install(KxMessageSink *sink);
  static KxMessageSink *getCurrent();

  // Every message shown since the start or the last clearLog, oldest first (KxMessage elements).
  static const KxListOb &getLog();
  static void clearLog();
  // Records the message in the log and shows it on the current sink.
  static void record(const KxMessage &message);
};
