// Says why a vendor library could not be loaded. The system's message (qlx 377) names only the
// library's file name; installed over the run's message sink, this loads the same path the
// bindings compose, "<MGC_HOME>/lib/<file>", with the platform loader when that message comes, and
// shows "orvex: cannot load PATH: REASON" with the loader's reason before it (PATH made absolute
// when the home was given relative to the working directory).
#pragma once

#include <set>
#include <string>

#include "KxMessageSink.h"

class VendorLoadProbe : public KxMessageSink {
 public:
  // Installs itself over the current sink, to which it passes every message; the destructor puts
  // that sink back.
  VendorLoadProbe();
  ~VendorLoadProbe() override;

  void show(const KxMessage &message) override;

  // The path the bindings load fileName from; empty when MGC_HOME is unset or empty.
  static std::string composePath(const std::string &fileName);
  // False, with the loader's reason, when the platform loader refuses path; a path the bindings
  // would not try (too long for their buffer) is refused with that reason.
  static bool probe(const std::string &path, std::string &reason);

 private:
  KxMessageSink *next;
  std::set<std::string> probed;  // file names, each probed once a run
};
