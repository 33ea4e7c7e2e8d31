/*
 * Keeps a process-wide log of messages and passes each recorded one to the installed sink, or to a
 * temporary standard-error sink when none is installed. The log and the current sink are
 * function-local statics, created on first use. Sinks are not owned here, so whoever installs one
 * keeps it alive.
 */
#include "KxMessageSink.h"

#include <cstdio>

#include "KxListOb.h"

namespace {

KxMessageSink *&installed() {
  static KxMessageSink *sink = nullptr;
  return sink;
}

KxListOb &messageLog() {
  static KxListOb log(true);
  return log;
}

}  // namespace

KxMessageSink::KxMessageSink() = default;

KxMessageSink::~KxMessageSink() {
  // A sink destroyed while installed uninstalls itself, so record() falls back to standard error;
  // the sink it replaced does not come back.
  if (installed() == this) installed() = nullptr;
}

void KxMessageSink::show(const KxMessage &message) {
  KxString line;
  message.toString(line);
  // Ends the line exactly once, whether or not the message text brought its own newline.
  if (!line.endsWith("\n")) line.append('\n');
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

KxMessageSink *KxMessageSink::install(KxMessageSink *sink) {
  // The caller can keep the returned pointer and install it again later to restore the earlier
  // sink.
  KxMessageSink *previous = installed();
  installed() = sink;
  return previous;
}

KxMessageSink *KxMessageSink::getCurrent() { return installed(); }

const KxListOb &KxMessageSink::getLog() { return messageLog(); }

void KxMessageSink::clearLog() { messageLog().clear(); }

void KxMessageSink::record(const KxMessage &message) {
  // Logs a copy, since the caller's message may be a temporary, and does so before showing it, so
  // a sink that reads the log finds it there.
  messageLog().add(new KxMessage(message));
  KxMessageSink *sink = installed();
  if (sink != nullptr) {
    sink->show(message);
  } else {
    KxMessageSink standardError;
    standardError.show(message);
  }
}
