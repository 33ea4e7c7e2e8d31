#include "HeldMessages.h"

HeldMessages::HeldMessages() : next(KxMessageSink::install(this)) {}

HeldMessages::~HeldMessages() { release(); }

void HeldMessages::show(const KxMessage &message) { held.push_back(message); }

void HeldMessages::release() {
  if (!installed) return;
  KxMessageSink::install(next);
  installed = false;
  for (const KxMessage &message : held) {
    // No sink before: standard error, as the host shows them.
    if (next != nullptr) {
      next->show(message);
    } else {
      KxMessageSink::show(message);
    }
  }
  held.clear();
}
