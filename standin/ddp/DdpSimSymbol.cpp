/*
 * Turns the geometry of a symbol into bounding boxes and its element and item kinds into numeric
 * type codes. Boxes are built bottom up: elementBox takes an element's own coordinates, itemBox
 * merges a pin's position with the boxes of its elements, and extentOf merges the items and weighs
 * the result against the extent the file declares. A box without points stays marked empty and
 * merging skips it, so it never drags the origin into a result.
 */
#include "DdpSimSymbol.h"

#include <algorithm>

void DdpSimSymbol::Box::add(double x, double y) {
  if (empty) {
    // The first point sets all four edges, so the zeros of a fresh box don't count: (5, 7) gives
    // 5, 7, 5, 7, not 0, 0, 5, 7.
    x1 = x2 = x;
    y1 = y2 = y;
    empty = false;
    return;
  }
  x1 = std::min(x1, x);
  y1 = std::min(y1, y);
  x2 = std::max(x2, x);
  y2 = std::max(y2, y);
}

void DdpSimSymbol::Box::add(const Box &other) {
  if (other.empty) return;
  add(other.x1, other.y1);
  add(other.x2, other.y2);
}

bool DdpSimSymbol::Box::holds(const Box &other) const {
  return other.empty ||
         (!empty && x1 <= other.x1 && y1 <= other.y1 && other.x2 <= x2 && other.y2 <= y2);
}

bool DdpSimSymbol::Box::meets(const double box[4]) const {
  // The query box may give its corners in either order; the comparison below needs low before
  // high.
  const double bx1 = std::min(box[0], box[2]), bx2 = std::max(box[0], box[2]);
  const double by1 = std::min(box[1], box[3]), by2 = std::max(box[1], box[3]);
  return x1 <= bx2 && bx1 <= x2 && y1 <= by2 && by1 <= y2;
}

int DdpSimSymbol::graphicType(const Element &element) {
  switch (element.kind) {
    case ElementKind::Arc: return 101;
    case ElementKind::Line: return 102;
    case ElementKind::Polyline: return 103;
    case ElementKind::Polygon: return 104;
    case ElementKind::Rectangle: return 105;
    case ElementKind::Text: return 106;
    case ElementKind::Dot: return 107;
    case ElementKind::Circle: return 108;
    case ElementKind::Other: break;
  }
  // Other has no code of its own and carries the number it was read with.
  return element.type;
}

const char *DdpSimSymbol::kindName(ElementKind kind) {
  switch (kind) {
    case ElementKind::Arc: return "arc";
    case ElementKind::Line: return "line";
    case ElementKind::Polyline: return "polyline";
    case ElementKind::Polygon: return "polygon";
    case ElementKind::Rectangle: return "rectangle";
    case ElementKind::Text: return "text";
    case ElementKind::Dot: return "dot";
    case ElementKind::Circle: return "circle";
    case ElementKind::Other: break;
  }
  return "other";
}

DdpSimSymbol::Box DdpSimSymbol::elementBox(const Element &element) {
  Box box;
  switch (element.kind) {
    case ElementKind::Arc:
    case ElementKind::Polyline:
    case ElementKind::Polygon:
      for (const ddp__point &point : element.points) box.add(point.x, point.y);
      break;
    case ElementKind::Line:
      box.add(element.from.x, element.from.y);
      box.add(element.to.x, element.to.y);
      break;
    case ElementKind::Rectangle:
      box.add(element.corners[0], element.corners[1]);
      box.add(element.corners[2], element.corners[3]);
      break;
    // Text counts by its anchor point alone; attr.extent takes no part.
    case ElementKind::Text: box.add(element.attr.at.x, element.attr.at.y); break;
    case ElementKind::Dot: box.add(element.at.x, element.at.y); break;
    case ElementKind::Circle:
      // Centre (10, 5) with radius 3 gives 7, 2 to 13, 8.
      box.add(element.center.x - element.radius, element.center.y - element.radius);
      box.add(element.center.x + element.radius, element.center.y + element.radius);
      break;
    case ElementKind::Other: break;
  }
  return box;
}

DdpSimSymbol::Box DdpSimSymbol::itemBox(const Item &item) {
  Box box;
  if (item.kind == ItemKind::Pin) box.add(item.at.x, item.at.y);
  for (const Element &element : item.elements) box.add(elementBox(element));
  return box;
}

int DdpSimSymbol::referenceType(const Item &item) {
  switch (item.kind) {
    case ItemKind::Pin: return kPinType;
    case ItemKind::Graphics: return kGraphicsType;
    case ItemKind::Other: break;
  }
  return item.type;
}

// A hand-written file may declare a stale extent: the items outside it would be lost to an area
// scan over it, so it is widened to take them in. One that holds them all is kept as written.
void DdpSimSymbol::extentOf(double box[4]) const {
  Box all;
  for (const Item &item : items) all.add(itemBox(item));
  if (hasExtent) {
    Box declared;
    // add sorts the corners, so an extent written high corner first still compares correctly.
    declared.add(extent[0], extent[1]);
    declared.add(extent[2], extent[3]);
    if (declared.holds(all)) {
      std::copy(extent, extent + 4, box);
      return;
    }
    // Items over 0, 0 to 10, 10 with a declared 0, 0 to 5, 20 give 0, 0 to 10, 20.
    all.add(declared);
  }
  box[0] = all.x1;
  box[1] = all.y1;
  box[2] = all.x2;
  box[3] = all.y2;
}
