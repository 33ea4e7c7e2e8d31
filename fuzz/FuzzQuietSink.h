// The host's message sink for one fuzz input: shows nothing, and empties the message log when the
// input starts and ends, so that no allocation outlives the input (the fuzzer's leak check would
// otherwise scan the heap after every input).
#pragma once

#include "KxMessageSink.h"

class FuzzQuietSink : public KxMessageSink {
 public:
  FuzzQuietSink() : previous(KxMessageSink::install(this)) { KxMessageSink::clearLog(); }
  ~FuzzQuietSink() override {
    KxMessageSink::clearLog();
    KxMessageSink::install(previous);
  }
  FuzzQuietSink(const FuzzQuietSink &) = delete;
  FuzzQuietSink &operator=(const FuzzQuietSink &) = delete;

  void show(const KxMessage &) override {}

 private:
  KxMessageSink *previous;
};
