// Holds the messages the host shows while a component is imported, so that the check's findings,
// which say what caused the host's refusals, can be shown before them. Installed over the current
// sink; release() shows what it held there, in order, and puts that sink back.
#pragma once

#include <vector>

#include "KxMessage.h"
#include "KxMessageSink.h"

class HeldMessages : public KxMessageSink {
 public:
  HeldMessages();
  // Releases what is still held.
  ~HeldMessages() override;
  HeldMessages(const HeldMessages &) = delete;
  HeldMessages &operator=(const HeldMessages &) = delete;

  void show(const KxMessage &message) override;
  void release();

 private:
  KxMessageSink *next;
  bool installed = true;
  std::vector<KxMessage> held;
};
