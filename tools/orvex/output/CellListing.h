// What `orvex list` shows of one cell of a host library: its symbols with their vendor names, its
// pins, its electrical parts and the registration names the export would give its symbols.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class TqCell;

class CellListing {
 public:
  struct Symbol {
    std::string name;        // the host's, sym_1
    std::string vendorName;  // empty when the symbol carries none
    long pins = 0;
    std::string registration;  // empty when no function group uses the symbol
  };

  // Reads the cell; the part's function groups are derived on the way (the host caches them).
  explicit CellListing(TqCell &cell);
  // Read back from toJson's form, as a library database keeps it beside its cell; a member
  // missing or of another type reads as empty.
  explicit CellListing(const nlohmann::json &listed);

  // "74x00  symbols sym_1=nand2  pins 3  parts 74x00  registration sym_1=1[4]", no line end.
  std::string toText() const;
  nlohmann::ordered_json toJson() const;

  const std::string &getName() const { return name; }
  const std::vector<Symbol> &getSymbols() const { return symbols; }
  long getPins() const { return pins; }
  const std::vector<std::string> &getParts() const { return parts; }
  // The part the registration names come from; empty for a cell without parts.
  const std::string &getRegistrationPart() const { return registrationPart; }

 private:
  void readRegistrations(TqCell &cell);

  std::string name;
  std::vector<Symbol> symbols;
  long pins = 0;
  std::vector<std::string> parts;
  std::string registrationPart;
};
