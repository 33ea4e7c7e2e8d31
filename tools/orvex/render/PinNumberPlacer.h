// Places the package pin numbers of one pin: above its line, outside the body, from the body's
// edge outward. A list longer than the room there wraps onto lines stacked away from the pin, or
// is shortened ("3,4,7,8,…") with the whole list as its tooltip; the first of these that keeps
// clear of everything placed so far is taken.
#pragma once

#include <string>
#include <vector>

#include "LayoutSpace.h"
#include "PlacedText.h"
#include "SymbolOutline.h"

class PinNumberPlacer {
 public:
  // size: the numbers' text size; gap: the clearance kept to lines and texts; hotHalf: half the
  // side of the hot spot's square, in host units.
  PinNumberPlacer(double size, double gap, double hotHalf);

  // The texts placed (one per line), their boxes taken in space; none when nothing fits.
  std::vector<PlacedText> place(const SymbolOutline::Pin &pin, const std::vector<std::string> &numbers,
                                const std::string &portName, LayoutSpace &space) const;

 private:
  std::vector<std::vector<std::string>> candidates(const std::vector<std::string> &numbers,
                                                   double room) const;
  std::vector<PlacedText> stack(const SymbolOutline::Pin &pin,
                                const std::vector<std::string> &lines) const;
  static std::vector<std::string> wrap(const std::vector<std::string> &numbers, double room,
                                       double size);

  double size;
  double gap;
  double hotHalf;
};
