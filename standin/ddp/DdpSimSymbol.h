// One symbol as the stand-in holds it in memory, whether read from its file or being written, with
// the bounding boxes that the extent and the area scan are computed from.
#pragma once

#include "DdpTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct DdpSimSymbol {
  struct TextAttr {
    std::int16_t rotation = 0;
    std::int16_t justification = 0;
    double height = 0.0;
    ddp__point at = {0.0, 0.0};
    std::string font;
    double extent[4] = {0.0, 0.0, 0.0, 0.0};
    std::int32_t color = 0;
    std::int32_t mirrored = 0;
    std::int32_t textFlag = 0;
  };

  struct Property {
    std::string name;
    std::string value;
    std::int32_t code = 0;
    std::int32_t hidden = 0;
    std::int32_t flag1 = 0;
    std::int32_t fixed = 0;
    std::int32_t flag2 = 0;
    TextAttr attr;
  };

  enum class ElementKind { Arc, Line, Polyline, Polygon, Rectangle, Text, Dot, Circle, Other };

  // One graphic element; each kind uses the fields its file keys name.
  struct Element {
    ElementKind kind = ElementKind::Other;
    std::int32_t type = 0;           // Other: its graphic type code
    std::vector<ddp__point> points;  // Arc: its three points; Polyline, Polygon: the points
    std::int32_t aux = 0;
    std::int32_t width = 0;
    std::int32_t style = 0;
    std::int32_t color = 0;
    std::int32_t attr1 = 0;
    std::int32_t attr2 = 0;
    ddp__point from = {0.0, 0.0};
    ddp__point to = {0.0, 0.0};
    ddp__point center = {0.0, 0.0};
    ddp__point at = {0.0, 0.0};
    double radius = 0.0;
    double corners[4] = {0.0, 0.0, 0.0, 0.0};
    std::string text;
    TextAttr attr;
  };

  enum class ItemKind { Pin, Graphics, Other };

  struct Item {
    ItemKind kind = ItemKind::Graphics;
    std::int32_t type = 0;  // Other: its reference type
    std::string handle;
    ddp__point at = {0.0, 0.0};
    std::vector<Property> properties;
    std::vector<Element> elements;
  };

  // A bounding box that may hold no point yet.
  struct Box {
    bool empty = true;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    void add(double x, double y);
    void add(const Box &other);
    // Every point of other lies in this box; an empty other lies in any box.
    bool holds(const Box &other) const;
    // Closed intervals: touching counts as meeting.
    bool meets(const double box[4]) const;
  };

  static const int kPinType = 6;
  static const int kGraphicsType = 12;

  static int graphicType(const Element &element);
  static const char *kindName(ElementKind kind);
  static Box elementBox(const Element &element);
  static Box itemBox(const Item &item);
  static int referenceType(const Item &item);

  // The bounding box of the items widened to the file's extent when it has one (kept as written
  // when it holds them all); zeros when there is neither.
  void extentOf(double box[4]) const;

  std::string coordText;
  double coordValue = 0.0;
  double unitsPerGrid = 0.0;
  float gridReal1 = 0.0f;
  double gridReal2 = 0.0;
  double gridReal3 = 0.0;
  std::int32_t gridInts[5] = {0, 0, 0, 0, 0};
  ddp__point origin = {0.0, 0.0};
  bool hasExtent = false;
  double extent[4] = {0.0, 0.0, 0.0, 0.0};
  std::int32_t dotStyle = 0;
  double dotRadius = 0.0;
  std::int32_t dotsOnRips = 0;
  std::string registrationName;
  std::int32_t registrationFlag = 0;
  std::vector<Property> properties;
  std::vector<Item> items;
};
