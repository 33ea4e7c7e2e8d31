// The plain value records that carry symbol content between the reader, the driver, the
// translators and the writer. Each record owns its data and is copied as a block.
#pragma once

#include "OrvexExport.h"

#include <cstdint>

class ORVEX_API OrvexDatatype {
 public:
  // Capacities of the records. The enumerations are scoped because two of them share a name
  // (a dot style and a graphic type are both "Circle"); the records hold their codes as int32.
  enum { TextSize = 1024, MaxPoints = 4000, MaxPinProps = 1028, MaxSymbols = 5000 };

  enum class LineStyle : std::int32_t {
    Solid = 0,
    ShortDash = 1,
    LongDash = 2,
    Center = 3,
    Phantom = 4,
    Dotted = 5,
    Custom = 999
  };

  enum class Justification : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    CenterLeft = 3,
    CenterCenter = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
  };

  enum class DotStyle : std::int32_t { Square = 0, Circle = 1 };

  enum class GraphicType : std::int32_t {
    Arc = 101,
    Line = 102,
    PolyLine = 103,
    Polygon = 104,
    Rectangle = 105,
    Text = 106,
    Dot = 107,
    Circle = 108
  };

  enum class RefType : std::int32_t { Pin = 6, Graphics = 12 };

  struct MgcDDPLocationT {
    double x;
    double y;
  };

  struct MgcDDPExtentT {
    double x1;
    double y1;
    double x2;
    double y2;
  };

  struct MgcDDPGridInfoT {
    float gridReal1;
    double gridReal2;
    double gridReal3;
    std::int32_t gridInt1;
    std::int32_t gridInt2;
    std::int32_t gridInt3;
    std::int32_t gridInt4;
    std::int32_t gridInt5;
  };

  struct MgcDDPCoordInfoT {
    char coordText[TextSize];
    double coordValue;
    double unitsPerGrid;
  };

  struct MgcDDPReference {
    std::uint32_t refWords[4];
  };

  struct MgcDDPGfxReference {
    std::uint32_t refWords[7];
  };

  struct MgcDDPPinInfo {
    char handle[TextSize];
    double x;
    double y;
  };

  struct MgcDDPPropertyInfo {
    char name[TextSize];
    char value[TextSize];
    std::int32_t propCode;
    std::int16_t rotation;
    std::int16_t justification;
    double charHeight;
    double x;
    double y;
    char fontName[TextSize];
    double extent[4];
    std::int32_t color;
    std::int32_t mirrored;
    std::int32_t attrFlag;
    std::int32_t hidden;
    std::int32_t propFlag1;
    std::int32_t fixed;
    std::int32_t propFlag2;
  };

  // A pin with its properties; props is borrowed from the driver for the duration of one callback.
  struct MgcDDPPinCompleteInfo {
    MgcDDPPinInfo pin;
    MgcDDPPropertyInfo *props;
    std::int32_t numProps;
  };

  struct MgcDDPPolylineInfo {
    std::int32_t lineWidth;
    std::int32_t lineStyle;
    std::int32_t color;
  };

  struct MgcDDPPolygonInfo {
    std::int32_t lineWidth;
    std::int32_t lineStyle;
    std::int32_t color;
    std::int32_t polyAttr1;
    std::int32_t polyAttr2;
  };

  struct MgcDDPRectInfo {
    std::int32_t lineWidth;
    std::int32_t lineStyle;
    std::int32_t color;
    std::int32_t polyAttr1;
    std::int32_t polyAttr2;
    double x1;
    double y1;
    double x2;
    double y2;
  };

  struct MgcDDPPoint {
    double x;
    double y;
  };

  struct MgcDDPPointInfo {
    std::int32_t numPoints;
    std::int32_t auxValue;
    MgcDDPPoint points[MaxPoints];
  };

  struct MgcDDPArcInfo {
    double x1;
    double y1;
    double x2;
    double y2;
    double x3;
    double y3;
    double centerX;
    double centerY;
  };

  struct MgcDDPCircleInfo {
    double centerX;
    double centerY;
    double radius;
  };

  struct MgcDDPTextInfo {
    char text[TextSize];
    std::int16_t rotation;
    std::int16_t justification;
    double charHeight;
    double x;
    double y;
    char fontName[TextSize];
    double extent[4];
    std::int32_t color;
    std::int32_t mirrored;
    std::int32_t attrFlag;
  };

  struct MgcDDPDotInfoT {
    std::int32_t style;
    double radius;
    std::int32_t dotsOnRips;
  };

  OrvexDatatype();
  OrvexDatatype(const OrvexDatatype &other);
  OrvexDatatype &operator=(const OrvexDatatype &other);
  virtual ~OrvexDatatype();
};
