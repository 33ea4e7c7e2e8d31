// What must hold for every component the generator draws, judged in process through the import,
// the export, the host and vendor comparisons and the check the tool runs:
//   pin types:   every port map's pin type is the type of the port or bit it maps;
//   map lines:   every port map names a port of a symbol of the cell, and every map line the
//                import took gives one (signals named as a pin of that spelling would be);
//   round trip:  import, export, import gives the same cell, or the export refused with a message;
//                the exported map file names only pins of written symbols;
//   vendor side: roundtrip --vendor shows nothing beyond docs/export.md's list, for a component
//                whose every value the host holds;
//   check:       a finding exactly where the import drops, changes or refuses something.
#pragma once

#include <string>
#include <vector>

#include "SweepComponent.h"

class SweepInvariants {
 public:
  struct Violation {
    std::string invariant;  // one of the names above
    std::string kind;       // what failed, the same text for every component it fails on
    std::string detail;     // this component's names and places
  };

  // Judges the component written in dir (the component's directory, named after its cell);
  // scratch is an empty directory for the export and the probes.
  static std::vector<Violation> judge(const SweepComponent &component, const std::string &dir,
                                      const std::string &scratch);
};
