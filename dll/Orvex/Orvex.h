// The module's application object. The host releases the vendor symbol library through it.
#pragma once

#include "CWinApp.h"
#include "OrvexExport.h"

class ORVEX_API Orvex : public CWinApp {
 public:
  Orvex();
  ~Orvex() override;

  // Terminates and frees the vendor symbol library; the next reader or writer binds it again.
  // Returns 1.
  static int unloadMentorDDP();
};
