/*
 * Unloads the symbol library for the host by calling releaseMentorDDP.
 */
#include "Orvex.h"

#include "OrvexDdpBinding.h"

Orvex::Orvex() : CWinApp(nullptr) {}

Orvex::~Orvex() = default;

int Orvex::unloadMentorDDP() {
  releaseMentorDDP();
  return 1;
}
