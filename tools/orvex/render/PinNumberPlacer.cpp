/*
 * Lays out a pin's package pin numbers by trying arrangements in a fixed order and taking the
 * first whose texts are all clear. candidates() joins, wraps or shortens the list to a given room,
 * stack() gives the lines their positions, and place() tests them against the shared LayoutSpace.
 * The chosen boxes are occupied there, so pins placed earlier limit those placed later.
 */
#include "PinNumberPlacer.h"

#include <algorithm>
#include <cmath>

#include "TextMetrics.h"

namespace {

// Room along the pin for its numbers: the line itself, and at least this many ems past it.
const double kLeastRoomInEms = 5.0;
const std::size_t kMostLines = 3;

std::string joined(const std::vector<std::string> &numbers, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < numbers.size(); ++i) text += (i ? "," : "") + numbers[i];
  return text;
}

}  // namespace

PinNumberPlacer::PinNumberPlacer(double textSize, double clearance, double hotSpotHalf)
    : size(textSize), gap(clearance), hotHalf(hotSpotHalf) {}

// Greedy lines of at most room, each but the last ending in its comma; empty when one number
// alone is wider.
std::vector<std::string> PinNumberPlacer::wrap(const std::vector<std::string> &numbers,
                                               double room, double size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string piece = numbers[i] + (i + 1 < numbers.size() ? "," : "");
    // The comma counts toward the width. If "3,4," fits but "3,4,7" does not, the 7 starts the
    // next line.
    if (!lines.back().empty() && TextMetrics::getWidth(lines.back() + piece, size) > room) {
      lines.emplace_back();
    }
    lines.back() += piece;
    // Only a piece alone on its line can fail here, as longer lines were checked before the piece
    // was added.
    if (TextMetrics::getWidth(lines.back(), size) > room) return {};
  }
  return lines;
}

std::vector<std::vector<std::string>> PinNumberPlacer::candidates(
    const std::vector<std::string> &numbers, double room) const {
  std::vector<std::vector<std::string>> found;
  const std::string whole = joined(numbers, numbers.size());
  if (TextMetrics::getWidth(whole, size) <= room) found.push_back({whole});
  const std::vector<std::string> wrapped = wrap(numbers, room, size);
  // A wrap of one line is the same text as the whole list, which is already among the candidates.
  if (wrapped.size() > 1 && wrapped.size() <= kMostLines) found.push_back(wrapped);
  // Counts down to find the longest beginning that fits. The list must not be empty, or size() - 1
  // would wrap; place() sees to that.
  for (std::size_t count = numbers.size() - 1; count > 0; --count) {
    const std::string shortened = joined(numbers, count) + "," + TextMetrics::kEllipsis;
    if (TextMetrics::getWidth(shortened, size) <= room) {
      found.push_back({shortened});
      break;
    }
  }
  return found;
}

// The lines, the last nearest the pin line, each further out from it by a line's height.
std::vector<PlacedText> PinNumberPlacer::stack(const SymbolOutline::Pin &pin,
                                               const std::vector<std::string> &lines) const {
  // The largest ascent and descent serve all lines, so they are evenly spaced.
  double ascent = 0, descent = 0;
  for (const std::string &line : lines) {
    const TextMetrics::Extent extent = TextMetrics::measure(line, size);
    ascent = std::max(ascent, extent.ascent);
    descent = std::max(descent, extent.descent);
  }
  const bool across = pin.side == SymbolOutline::kTop || pin.side == SymbolOutline::kBottom;
  const double lift = hotHalf + gap;
  std::vector<PlacedText> texts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Of two lines, the second gets 0 steps and the first gets 1, so the list reads from the top
    // down toward the pin.
    const double out = lift + descent + static_cast<double>(lines.size() - 1 - i) * (ascent + descent + gap);
    PlacedText text;
    text.text = lines[i];
    text.cssClass = "pnum";
    text.size = size;
    text.quarter = across ? 1 : 0;
    text.x = across ? pin.innerX - out : pin.innerX + (pin.side == SymbolOutline::kLeft ? -gap : gap);
    text.y = across ? pin.innerY + (pin.side == SymbolOutline::kTop ? gap : -gap) : pin.innerY + out;
    // A left pin leads away toward smaller x, so its text ends at the body's edge; a right pin's
    // text starts there.
    const bool towardStart = pin.side == SymbolOutline::kLeft || pin.side == SymbolOutline::kBottom;
    text.column = towardStart ? PlacedText::kEnd : PlacedText::kStart;
    texts.push_back(text);
  }
  return texts;
}

std::vector<PlacedText> PinNumberPlacer::place(const SymbolOutline::Pin &pin,
                                               const std::vector<std::string> &numbers,
                                               const std::string &portName,
                                               LayoutSpace &space) const {
  if (numbers.empty()) return {};
  const double length = std::hypot(pin.hotX - pin.innerX, pin.hotY - pin.innerY);
  // Past the hot spot first, then only along the line, where a neighbour's hot spot is not.
  std::vector<std::vector<std::string>> tries =
      candidates(numbers, std::max(length - gap, kLeastRoomInEms * size));
  // If the line is already at least the least room long, this repeats the same candidates and
  // changes nothing.
  for (std::vector<std::string> &lines : candidates(numbers, length - gap)) tries.push_back(lines);
  tries.push_back({TextMetrics::kEllipsis});
  const std::string whole = joined(numbers, numbers.size());
  for (const std::vector<std::string> &lines : tries) {
    std::vector<PlacedText> texts = stack(pin, lines);
    const bool clear = std::all_of(texts.begin(), texts.end(), [&](const PlacedText &text) {
      return space.isClear(text.getBox(), gap / 2);
    });
    // Nothing is occupied until every line has passed, so a rejected try leaves no trace in space.
    if (!clear) continue;
    for (PlacedText &text : texts) {
      // A single text showing the whole list needs no tooltip; each wrapped line gets the full
      // list.
      if (lines.size() > 1 || text.text != whole) text.tooltip = portName + ": " + whole;
      space.occupy(text.getBox());
    }
    return texts;
  }
  return {};
}
