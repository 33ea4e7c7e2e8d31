#include "SymbolLayout.h"

#include <algorithm>

#include "OrvexUtils.h"
#include "PinNumberPlacer.h"
#include "TextMetrics.h"

using nlohmann::json;

namespace {

// The clearance kept around a text, as a share of its size.
const double kGapShare = 0.2;
// How far a label may be moved, in its own sizes, and in what steps.
const double kFurthestMove = 20.0;
const double kMoveStep = 0.25;

double at(const json &values, std::size_t index) {
  return values.is_array() && values.size() > index && values[index].is_number()
             ? values[index].get<double>()
             : 0.0;
}

bool isVisibleDisplay(const json &property) {
  const auto display = property.find("display");
  return display != property.end() && display->is_object() && display->value("visible", true);
}

// The size of a text the host gives no height: the first height it gives any other, or a share
// of the drawing's size.
double defaultSizeOf(const json &symbol, const LayoutBox &extent) {
  for (const json &port : symbol.value("ports", json::array())) {
    if (port.value("height", 0.0) > 0) return port.value("height", 0.0);
  }
  for (const json &property : symbol.value("properties", json::array())) {
    if (isVisibleDisplay(property) && property["display"].value("height", 0.0) > 0)
      return property["display"].value("height", 0.0);
  }
  const double span = std::max(extent.right - extent.left, extent.top - extent.bottom);
  return span > 0 && span < 1e300 ? span / 20 : 10.0;
}

}  // namespace

SymbolLayout::SymbolLayout(const json &symbol, const PinNumbers &numbers)
    : outline(symbol),
      space(outline.getSegments()),
      defaultSize(defaultSizeOf(symbol, outline.getExtent())),
      hotHalf(kHotSpotShare * defaultSize) {
  for (const SymbolOutline::Pin &pin : outline.getPins()) {
    space.occupy({pin.hotX - hotHalf, pin.hotY - hotHalf, pin.hotX + hotHalf, pin.hotY + hotHalf});
  }
  placeGraphicTexts(symbol);
  placePinNames(symbol);
  for (const json &property : symbol.value("properties", json::array())) {
    if (isVisibleDisplay(property)) placeLabel(displayOf(property, "sprop", true));
  }
  for (const json &port : symbol.value("ports", json::array())) {
    for (const json &property : port.value("properties", json::array())) {
      // The pin's name is drawn once, in the host's form; its vendor text would sit on top of it.
      if (isVisibleDisplay(property) && property.value("name", "") != OrvexUtils::getPinNameProperty())
        placeLabel(displayOf(property, "pprop", false));
    }
  }
  placePinNumbers(symbol, numbers);
}

// Host justification: rows top, center, bottom; columns left, center, right. A text on its
// baseline (a symbol property, a graphic text: the import has moved its anchor there) is not
// shifted by its row again.
PlacedText SymbolLayout::textAt(const json &anchor, const std::string &value, double height,
                                int justification, int rotation, bool onBaseline) const {
  PlacedText text;
  text.text = value;
  text.x = at(anchor, 0);
  text.y = at(anchor, 1);
  text.size = height > 0 ? height : defaultSize;
  text.column = static_cast<PlacedText::Column>(((justification % 3) + 3) % 3);
  text.quarter = ((rotation % 4) + 4) % 4;
  const int row = (((justification / 3) % 3) + 3) % 3;
  const double capHeight = TextMetrics::measure("H", 1.0).ascent;
  text.baselineDrop = onBaseline ? 0.0 : row == 0 ? capHeight : row == 1 ? capHeight / 2 : 0.0;
  return text;
}

PlacedText SymbolLayout::displayOf(const json &property, const char *cssClass,
                                   bool onBaseline) const {
  const json &display = property["display"];
  PlacedText text = textAt(display.value("at", json::array()), property.value("value", ""),
                           display.value("height", 0.0), display.value("justification", 0),
                           display.value("rotation", 0), onBaseline);
  text.cssClass = cssClass;
  return text;
}

void SymbolLayout::placeGraphicTexts(const json &symbol) {
  for (const json &graphic : symbol.value("graphics", json::array())) {
    if (graphic.value("kind", "") != "text" || graphic.value("text", "").empty()) continue;
    PlacedText text = textAt(graphic.value("at", json::array()), graphic.value("text", ""),
                             graphic.value("height", 0.0), graphic.value("justification", 0),
                             graphic.value("rotation", 0), true);
    text.cssClass = "gtext";
    space.occupy(text.getBox());
    texts.push_back(text);
  }
}

bool SymbolLayout::shortenByOne(PlacedText &text) {
  const std::string whole = text.tooltip.empty() ? text.text : text.tooltip;
  const std::size_t shown = TextMetrics::decode(text.text).size() - (text.tooltip.empty() ? 0 : 1);
  if (shown == 0) return false;
  // The first shown-1 characters, then the ellipsis.
  std::size_t end = 0;
  for (std::size_t kept = 0; kept + 1 < shown; ++kept) {
    ++end;
    while (end < whole.size() && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) ++end;
  }
  text.text = whole.substr(0, end) + TextMetrics::kEllipsis;
  text.tooltip = whole;
  return true;
}

void SymbolLayout::fitAgainstDrawing(PlacedText &name) const {
  while (!space.isClear(name.getBox(), 0) && shortenByOne(name)) {
  }
}

// Two names in each other's way: the wider gives up a character, until neither is.
void SymbolLayout::separateNames(std::vector<PlacedText> &names) const {
  bool moved = true;
  while (moved) {
    moved = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t j = i + 1; j < names.size(); ++j) {
        if (names[i].text.empty() || names[j].text.empty()) continue;
        const double gap = kGapShare * std::max(names[i].size, names[j].size);
        if (!names[i].getBox().grownBy(gap).overlaps(names[j].getBox())) continue;
        const bool firstWider = TextMetrics::getWidth(names[i].text, names[i].size) >=
                                TextMetrics::getWidth(names[j].text, names[j].size);
        PlacedText &wider = firstWider ? names[i] : names[j];
        if (!shortenByOne(wider)) wider.text.clear();
        moved = true;
      }
    }
  }
}

void SymbolLayout::placePinNames(const json &symbol) {
  std::vector<PlacedText> names;
  for (const json &port : symbol.value("ports", json::array())) {
    if (!port.value("name_visible", true) || port.value("name", "").empty()) continue;
    PlacedText name = textAt(port.value("name_at", json::array()), port.value("name", ""),
                             port.value("height", 0.0), port.value("justification", 0),
                             port.value("rotation", 0), false);
    name.cssClass = "pname";
    fitAgainstDrawing(name);
    // A name with no room at all is left to its hot spot's tooltip.
    if (!space.isClear(name.getBox(), 0)) name.text.clear();
    names.push_back(name);
  }
  separateNames(names);
  for (const PlacedText &name : names) {
    if (name.text.empty()) continue;
    space.occupy(name.getBox());
    texts.push_back(name);
  }
}

// The nearest place clear of everything: upward first, then downward, left and right.
void SymbolLayout::placeLabel(PlacedText label) {
  if (label.text.empty()) return;
  const double gap = kGapShare * label.size;
  const LayoutBox box = label.getBox();
  for (double d = 0; d <= kFurthestMove * label.size; d += kMoveStep * label.size) {
    const double offsets[][2] = {{0, d}, {0, -d}, {-d, 0}, {d, 0}};
    for (const auto &offset : offsets) {
      if (!space.isClear(box.movedBy(offset[0], offset[1]), gap / 2)) continue;
      label.x += offset[0];
      label.y += offset[1];
      space.occupy(label.getBox());
      texts.push_back(label);
      return;
    }
  }
  space.occupy(box);
  texts.push_back(label);
}

void SymbolLayout::placePinNumbers(const json &symbol, const PinNumbers &numbers) {
  const json ports = symbol.value("ports", json::array());
  const std::vector<SymbolOutline::Pin> &pins = outline.getPins();
  for (std::size_t i = 0; i < ports.size() && i < pins.size(); ++i) {
    const double nameSize = ports[i].value("height", 0.0) > 0 ? ports[i].value("height", 0.0) : defaultSize;
    const double size = kNumberShare * nameSize;
    const PinNumberPlacer placer(size, kGapShare * size, hotHalf);
    for (const PlacedText &text :
         placer.place(pins[i], numbers.listOf(ports[i]), ports[i].value("name", ""), space)) {
      texts.push_back(text);
    }
  }
}

LayoutBox SymbolLayout::getExtent() const {
  LayoutBox box = outline.getExtent();
  for (const PlacedText &text : texts) {
    const LayoutBox t = text.getBox();
    box = {std::min(box.left, t.left), std::min(box.bottom, t.bottom), std::max(box.right, t.right),
           std::max(box.top, t.top)};
  }
  return box.grownBy(hotHalf);
}
