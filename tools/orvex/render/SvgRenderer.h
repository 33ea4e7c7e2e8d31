// Draws the symbols of a host cell (in the library file's form) as one SVG picture: graphics,
// pins with their names and package pins, and the visible properties, each symbol in a panel of
// its own, scaled to fit, its texts placed clear of each other and of the lines (SymbolLayout).
// The picture a librarian looks at to check an import.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class SvgRenderer {
 public:
  // Panels are at most this many pixels wide and high; the largest symbol fills one.
  explicit SvgRenderer(double panelSize = 480.0);

  // symbol: the host name ("sym_1") or the vendor name of one symbol; empty draws them all.
  // Throws ToolError when the cell has no such symbol, or no symbol at all.
  std::string render(const nlohmann::json &cell, const std::string &symbol) const;

  // The symbol's name to show: "sym_1 (nand2)" when the vendor name is known.
  static std::string getTitle(const nlohmann::json &symbol);
  static std::string escape(const std::string &text);

 private:
  double panelSize;
};
