// Where every text of one symbol's picture goes, in host units. Graphic texts stay where the
// host has them; pin names too, shortened ("LONG_NA…", whole in the tooltip) where they would run
// into a line or into each other; labels (visible properties) are moved the least distance that
// clears them of the outline and of the texts before them; pin numbers go last, above their pin
// lines (PinNumberPlacer). Text sizes are the host's heights; pin numbers are a fixed share of
// their pin's name.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "LayoutSpace.h"
#include "PinNumbers.h"
#include "PlacedText.h"
#include "SymbolOutline.h"

class SymbolLayout {
 public:
  SymbolLayout(const nlohmann::json &symbol, const PinNumbers &numbers);

  const std::vector<PlacedText> &getTexts() const { return texts; }
  const SymbolOutline &getOutline() const { return outline; }
  // The drawing, the hot spots and every placed text.
  LayoutBox getExtent() const;
  // Half the side of the square each hot spot may be drawn as: the texts keep clear of it.
  double getHotSpotHalf() const { return hotHalf; }

  static constexpr double kNumberShare = 0.75;
  static constexpr double kHotSpotShare = 0.15;

 private:
  PlacedText textAt(const nlohmann::json &anchor, const std::string &text, double height,
                    int justification, int rotation, bool onBaseline) const;
  PlacedText displayOf(const nlohmann::json &property, const char *cssClass, bool onBaseline) const;
  void placeGraphicTexts(const nlohmann::json &symbol);
  void placePinNames(const nlohmann::json &symbol);
  void fitAgainstDrawing(PlacedText &name) const;
  void separateNames(std::vector<PlacedText> &names) const;
  void placeLabel(PlacedText label);
  void placePinNumbers(const nlohmann::json &symbol, const PinNumbers &numbers);
  static bool shortenByOne(PlacedText &text);

  SymbolOutline outline;
  LayoutSpace space;
  double defaultSize;
  double hotHalf;
  std::vector<PlacedText> texts;
};
