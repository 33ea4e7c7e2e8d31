// One generated component: its files as written to disk, and what the generator meant by them,
// which the invariants hold the import, the export and the check to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SweepComponent {
  struct File {
    std::string name;  // inside the component directory
    std::string content;
  };

  // A pin as drawn: the host pin type its properties ask for, and what the host should keep.
  struct Pin {
    std::string spelling;  // the PIN property's value
    std::string hostType;  // host pin type name the PINTYPE or its override asks for
    bool nameHidden = false;
  };

  struct Symbol {
    std::string file;  // <name>.sym.json
    std::vector<Pin> pins;
    // Elements of every graphics item, each of which the host can hold as one graphic.
    int elements = 0;
    // The mirroring word of each text element, in order.
    std::vector<bool> textMirrored;
    bool fixedSize = false;
  };

  // A PIN line of the map file: the symbol pin it maps.
  struct MapPin {
    int line = 0;  // 1-based
    int symbol = 0;
    int pin = 0;  // among the symbol's pins, in file order
    std::string spelling;
    std::string packagePin;
  };

  // A POWER or NC line.
  struct Signal {
    int line = 0;
    std::string spelling;  // the signal as written
    bool noConnect = false;
    std::string packagePin;
  };

  // A place the check must name: a file of the component and, in the map file, a line.
  struct Expected {
    std::string file;
    int line = 0;
    std::string why;
  };

  std::uint64_t seed = 0;
  std::string cell;
  std::vector<File> files;
  std::vector<Symbol> symbols;
  std::vector<MapPin> mapPins;
  std::vector<Signal> signals;
  std::vector<Expected> expected;
  // Every value is one the host grid and data model hold, and nothing is of a kind the import
  // leaves out: the vendor side comes back as docs/export.md says.
  bool vendorExact = true;
  // The same for the map file alone.
  bool mapExact = true;
  // A directory stands where the map file named after the cell would be.
  bool mapIsDirectory = false;

  std::string mapFileName() const { return cell + ".map"; }
};
