// The import of a vendor component into the host data model, checked on the host objects it
// leaves: cell, symbols, ports, properties, graphics moved to the origin, the electrical part with
// its port maps, functions and groups; the target library; the host library file afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DdpSimControls.h"
#include "DdpSimTest.h"
#include "KxLineStyle.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxPinType.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxType.h"
#include "OrvexToDM.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"
#include "TqArc.h"
#include "TqCell.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqFunction.h"
#include "TqFunctionGroup.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqLine2D.h"
#include "TqPartElectrical.h"
#include "TqPolyLine.h"
#include "TqPolygon.h"
#include "TqPort.h"
#include "TqPortBundled.h"
#include "TqPortMap.h"
#include "TqPortMapAssociation.h"
#include "TqPortMapBundled.h"
#include "TqPortMapEnd.h"
#include "TqPortMapReference.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "TqRectangle.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"

namespace {

// Runs whole imports through runImport and then walks the host model from library to cell,
// symbols, ports, graphics and part, comparing it with expected tables. Two statuses matter: the
// one handed to the importer reports the reading, while the one inside dmpi collects what the host
// refused, so an import can succeed in the first and fail in the second. Expected coordinates are
// vendor units times the scale, rounded, then shifted by the move that brings the symbol's snapped
// origin to zero. The later cases cover refusals, integer limits, the saved library file and the
// example components.
const std::string kImport = std::string(ORVEX_TEST_DATA) + "/import";
const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

std::string scratchDir(const std::string &name) {
  return test_support::scratchDir("import", name);
}

using test_support::readFile;

struct Point {
  int x;
  int y;
};
// Needed by EXPECT_EQ on single points and on vectors of points; the stream operator below makes
// gtest print coordinates instead of raw bytes when a comparison fails.
bool operator==(const Point &a, const Point &b) { return a.x == b.x && a.y == b.y; }
std::ostream &operator<<(std::ostream &out, const Point &p) {
  return out << "(" << p.x << ", " << p.y << ")";
}
Point at(const TqPoint2D *p) { return {p->getX(), p->getY()}; }

std::string value(const TqDbObject *object, const char *name) {
  const TqProperty *property = object->getProperty(name);
  return property != nullptr ? property->getValue()->c_str() : "<none>";
}

// Imports directory/cell (map file by default name unless given) into library LIB of dmpi.
KxStatus *runImport(TqLibDMPI &dmpi, const std::string &directory, const std::string &cell,
                    KxStatus &status, const std::string &map = "") {
  // The importer receives pointers to these strings, so they are declared before it and are
  // destroyed after it. An empty map string selects the default map file name.
  KxString container(directory.c_str());
  KxString cellName(cell.c_str());
  KxString mapFile(map.c_str());
  KxString library("LIB");
  OrvexToDM importer(&container, &cellName, &mapFile, &library, &dmpi, true);
  // The order is fixed: init, then read, then close, all reporting into the same status.
  importer.init(&status);
  importer.read(&status);
  return importer.close(&status);
}

class ImportTest : public DdpSimTest {
 protected:
  // The dual component imported afresh.
  TqCell *importDual() {
    // Uses EXPECT rather than ASSERT, because a fatal assertion can only return from a void
    // function. Callers must therefore test the result for null. The cell is reached through dmpi
    // and must not be used once a later import has replaced it.
    KxStatus status;
    runImport(dmpi, kImport + "/dual", "dual", status);
    EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    EXPECT_TRUE(dmpi.getStatus()->isSuccess(1)) << dmpi.getStatus()->getMessageText().c_str();
    TqLibrary *library = dmpi.findLibrary("LIB");
    return library != nullptr ? library->findCell("dual") : nullptr;
  }

  // A new host model for each case, so LIB does not exist until the first importer is constructed.
  TqLibDMPI dmpi;
};

TEST_F(ImportTest, ConstructionCreatesTheLibraryWhenAbsentAndReusesItWhenPresent) {
  KxString library("LIB");
  KxString empty;
  {
    // No init or read follows: the constructor alone is enough to create the library, even with
    // empty names for the container, cell and map.
    OrvexToDM importer(&empty, &empty, &empty, &library, &dmpi, true);
    ASSERT_EQ(dmpi.getLibraryCount(), 1);
    EXPECT_EQ(importer.getLibraryContext(), dmpi.findLibrary("LIB"));
    EXPECT_TRUE(importer.getImportFlag());
    EXPECT_TRUE(importer.isKindOf("OrvexToDM"));
    EXPECT_TRUE(importer.isKindOf("OrvexParser"));
    EXPECT_FALSE(importer.isKindOf("OrvexToText"));
    EXPECT_STREQ(importer.getClassName()->c_str(), "OrvexToDM");
  }
  TqLibrary *first = dmpi.findLibrary("LIB");
  // The context must be set first, since it decides which library addCell puts KEEP into. KEEP
  // then shows that importing another cell leaves existing cells alone.
  ASSERT_TRUE(dmpi.setObjContext(1, "LIB"));
  ASSERT_TRUE(dmpi.addCell("KEEP", nullptr));

  KxStatus status;
  runImport(dmpi, kImport + "/dual", "dual", status);
  ASSERT_EQ(dmpi.getLibraryCount(), 1);
  // Compares addresses: the library must be the same object, not a new one of the same name.
  EXPECT_EQ(dmpi.findLibrary("LIB"), first);
  EXPECT_NE(first->findCell("KEEP"), nullptr);
  EXPECT_NE(first->findCell("dual"), nullptr);
  EXPECT_TRUE(dmpi.getStatus()->isSuccess(1)) << dmpi.getStatus()->getMessageText().c_str();
}

TEST_F(ImportTest, SymbolsAreLabelledInOrderReleasedAndMovedToTheOrigin) {
  TqCell *cell = importDual();
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->getSymbolCount(), 2);
  TqSymbol *ctl = cell->getSymbolAt(0);
  TqSymbol *gate = cell->getSymbolAt(1);
  EXPECT_STREQ(ctl->getName()->c_str(), "sym_1");
  EXPECT_STREQ(gate->getName()->c_str(), "sym_2");
  EXPECT_EQ(value(ctl, "KTR_MENTOR_SYM_NAME"), "ctl");
  EXPECT_EQ(value(gate, "KTR_MENTOR_SYM_NAME"), "gate");
  EXPECT_TRUE(ctl->getRevision()->isReleased());
  EXPECT_TRUE(gate->getRevision()->isReleased());
  // ctl: origin (1.3, -2.2) at 25 per unit is (33, -55), snapped to the grid of 25: (-25, 50).
  EXPECT_EQ(value(ctl, "KTR_MENTOR_SYM_XLATE_X"), "-25");
  EXPECT_EQ(value(ctl, "KTR_MENTOR_SYM_XLATE_Y"), "50");
  // gate: half a unit per grid step gives 50 per unit; origin (0.5, 0.5) is (25, 25).
  EXPECT_EQ(value(gate, "KTR_MENTOR_SYM_XLATE_X"), "-25");
  EXPECT_EQ(value(gate, "KTR_MENTOR_SYM_XLATE_Y"), "-25");
}

TEST_F(ImportTest, SymbolPropertiesAreAnchoredByJustificationRow) {
  TqCell *cell = importDual();
  ASSERT_NE(cell, nullptr);
  TqSymbol *ctl = cell->getSymbolAt(0);
  // The anchor depends on the vertical justification: a top row lowers it by the full height, a
  // centre row by half of it, and other values, including the out-of-range 9 and -1, leave it
  // alone.
  struct Row {
    const char *name;
    const char *value;
    Point location;  // after the move by (-25, 50)
    bool visible;
  };
  // All at (1, 10) with height 2: top row 8, centre row 9, anything else 10.
  const Row rows[] = {{"COMP", "CTL", {0, 250}, true}, {"REF", "U?", {0, 275}, true},
                      {"VAL", "v", {0, 300}, false},   {"J9", "9", {0, 300}, true},
                      {"JM", "-1", {0, 300}, true}};
  // For COMP, y is (10 - 2) * 25 + 50 = 250; for REF, 9 * 25 + 50 = 275; for the others, 10 * 25 +
  // 50 = 300. x is 1 * 25 - 25 = 0 throughout, and the height 2 * 25 = 50.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const TqProperty *property = ctl->getProperty(row.name);
    ASSERT_NE(property, nullptr);
    EXPECT_STREQ(property->getValue()->c_str(), row.value);
    const TqDisplayAttrProperty *attr = property->getDisplayAttr();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(at(attr->getLocation()), row.location);
    EXPECT_EQ(attr->getCharHeight(), 50);
    EXPECT_EQ(attr->isVisible(), row.visible);
  }
  EXPECT_EQ(ctl->getProperty("COMP")->getDisplayAttr()->getColor()->getTypeId(4), 3);
  EXPECT_EQ(ctl->getProperty("REF")->getDisplayAttr()->getJustification()->getTypeId(4), 3);

  // Properties of one name all arrive, in order; the symbol's own come first.
  std::vector<std::string> names;
  std::vector<std::string> notes;
  // Walks by index, because a lookup by name yields one property and could not show that both NOTE
  // entries arrived.
  for (int i = 0; i < ctl->getPropertyCount(); ++i) {
    const TqProperty *property = ctl->getPropertyAt(i);
    names.push_back(property->getName()->c_str());
    if (names.back() == "NOTE") notes.push_back(property->getValue()->c_str());
  }
  EXPECT_EQ(names.front(), "KTR_MENTOR_SYM_NAME");
  EXPECT_EQ(notes, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ImportTest, PinsBecomePortsWithHostNamesTypesAndProperties) {
  TqCell *cell = importDual();
  ASSERT_NE(cell, nullptr);
  TqSymbol *ctl = cell->getSymbolAt(0);
  // One expected port. The table is in pin order, which the import must keep, and the property
  // names are compared in order too.
  struct Row {
    const char *port;
    int pinType;
    bool bus;
    Point hotSpot;  // pin location after the move by (-25, 50)
    std::vector<std::string> properties;
  };
  const Row rows[] = {
      {"CLK_STAR_", 4, false, {-25, 150}, {"PIN", "PINTYPE"}},  // the override beats PINTYPE
      {"BUS<0..7>", 3, true, {-25, 125}, {"PIN", "PINTYPE"}},
      {"A<0..3>", 8, true, {-25, 100}, {"PIN"}},
      {"D<7>", 0, false, {-25, 75}, {"PIN"}},
      {"RESET_N", 1, false, {-25, 50}, {"PIN", "PINTYPE", "KTR_MENTOR_SYM_PORT_TYPE_NOTE"}},
  };
  // Fatal, because the loop indexes five rows and five ports; a different count would read past
  // one of them.
  ASSERT_EQ(ctl->getPortCount(), 5);  // the pin without a name is dropped
  for (int i = 0; i < 5; ++i) {
    const Row &row = rows[i];
    SCOPED_TRACE(row.port);
    TqPort *port = ctl->getPortAt(i);
    EXPECT_STREQ(port->getName()->c_str(), row.port);
    // The type sits on the port, but the bus flag follows the name: the two ranges are buses,
    // while the single bit D<7> is an ordinary port.
    EXPECT_EQ(port->getPinType()->getDefaultId(), row.pinType);
    EXPECT_EQ(port->isBus(), row.bus);
    EXPECT_EQ(at(port->getDisplayAttr()->getHotSpot()), row.hotSpot);
    EXPECT_EQ(at(port->getDisplayAttr()->getConnectPoint()), row.hotSpot);
    EXPECT_TRUE(port->getDisplayAttr()->isNameVisible());
    std::vector<std::string> names;
    for (int p = 0; p < port->getPropertyCount(); ++p) {
      names.push_back(port->getPropertyAt(p)->getName()->c_str());
    }
    EXPECT_EQ(names, row.properties);
  }

  // The name label stands at the PIN property's anchor, unadjusted, with its height.
  const TqDisplayAttrSymbolPort *clk = ctl->findPort("CLK_STAR_")->getDisplayAttr();
  // The label is not snapped to the grid. Undoing the move turns (-20, 155) into (5, 105), neither
  // of which is a multiple of 25, while the pin's own (-25, 150) goes back to (0, 100).
  EXPECT_EQ(clk->getNameLocX(), -20);
  EXPECT_EQ(clk->getNameLocY(), 155);
  EXPECT_EQ(clk->getHeight(), 13);
  EXPECT_EQ(clk->getJustification()->getTypeId(4), 3);
  // The port name is rewritten for the host, but the PIN property keeps the vendor's spelling, so
  // the original name can still be recovered from the model.
  EXPECT_EQ(value(ctl->findPort("CLK_STAR_"), "PIN"), "CLK*");
  const TqDisplayAttrProperty *pinType =
      ctl->findPort("CLK_STAR_")->getProperty("PINTYPE")->getDisplayAttr();
  EXPECT_FALSE(pinType->isVisible());

  // Pin properties keep their anchor whatever the justification (top row here).
  TqPort *a = cell->getSymbolAt(1)->findPort("A");
  ASSERT_NE(a, nullptr);
  const TqDisplayAttrProperty *label = a->getProperty("PIN")->getDisplayAttr();
  EXPECT_EQ(at(label->getLocation()), (Point{-15, 50}));  // (0.2, 1.5) at 50, moved by -25
  EXPECT_EQ(label->getCharHeight(), 10);
  EXPECT_EQ(a->getPinType()->getDefaultId(), 1);
  EXPECT_EQ(cell->getSymbolAt(1)->findPort("Y")->getPinType()->getDefaultId(), 2);
}

TEST_F(ImportTest, GraphicsOfEveryKindAreScaledAndMoved) {
  TqCell *cell = importDual();
  ASSERT_NE(cell, nullptr);
  TqSymbol *ctl = cell->getSymbolAt(0);
  // Fatal, since the checks below address the graphics by fixed index in the order of the symbol's
  // records.
  ASSERT_EQ(ctl->getGraphicCount(), 7);

  // Polylines of 0, 1 and 3 points stay polylines; one of 2 points becomes a line.
  auto points = [](const TqGraphic *graphic) {
    // The cast is unchecked, so callers first assert the kind of the graphic. It serves polylines
    // as well as polygons, which relies on TqPolyLine deriving from TqPolygon.
    std::vector<Point> out;
    const auto *polygon = static_cast<const TqPolygon *>(graphic);
    for (int i = 0; i < polygon->getPointCount(); ++i) out.push_back(at(polygon->getPointAt(i)));
    return out;
  };
  ASSERT_TRUE(ctl->getGraphicAt(0)->isKindOf("TqPolyLine"));
  EXPECT_TRUE(points(ctl->getGraphicAt(0)).empty());
  ASSERT_TRUE(ctl->getGraphicAt(1)->isKindOf("TqPolyLine"));
  EXPECT_EQ(points(ctl->getGraphicAt(1)), (std::vector<Point>{{0, 75}}));
  ASSERT_TRUE(ctl->getGraphicAt(2)->isKindOf("TqLine2D"));
  const auto *line = static_cast<const TqLine2D *>(ctl->getGraphicAt(2));
  // The scale is applied before the move: the end at host (50, 0) becomes (50 - 25, 0 + 50) = (25,
  // 50).
  EXPECT_EQ((Point{line->getX1(), line->getY1()}), (Point{-25, 50}));
  EXPECT_EQ((Point{line->getX2(), line->getY2()}), (Point{25, 50}));
  EXPECT_EQ(line->getColor()->getTypeId(4), 4);
  EXPECT_EQ(line->getLineWidth()->getTypeId(4), 2);
  EXPECT_EQ(line->getLineStyle()->getStyle(), 1);
  ASSERT_TRUE(ctl->getGraphicAt(3)->isKindOf("TqPolyLine"));
  EXPECT_EQ(points(ctl->getGraphicAt(3)), (std::vector<Point>{{-25, 50}, {0, 75}, {25, 50}}));
  EXPECT_EQ(ctl->getGraphicAt(3)->getLineStyle()->getStyle(), 5);

  // A square dot of radius 0.5 at (2, 3): corners from the vendor sums, then moved.
  ASSERT_TRUE(ctl->getGraphicAt(4)->isKindOf("TqRectangle"));
  const auto *dot = static_cast<const TqRectangle *>(ctl->getGraphicAt(4));
  // Each corner is summed in vendor units and rounded afterwards. The left edge is (2 - 0.5) * 25
  // = 37.5, rounded to 38 and moved to 13; the top edge is (3 + 0.5) * 25 = 87.5, rounded to 88
  // and moved to 138. Rounding centre and radius separately would give other corners.
  EXPECT_EQ((std::vector<int>{dot->getX1(), dot->getY1(), dot->getX2(), dot->getY2()}),
            (std::vector<int>{13, 113, 38, 138}));

  // A circle: full arc of the centre form, its color only.
  ASSERT_TRUE(ctl->getGraphicAt(5)->isKindOf("TqArc"));
  const auto *circle = static_cast<const TqArc *>(ctl->getGraphicAt(5));
  // The centre form must be confirmed first, because an arc holds either a centre with radii and
  // angles or three points.
  EXPECT_FALSE(circle->isThreePoint());
  EXPECT_EQ((Point{circle->getCenterX(), circle->getCenterY()}), (Point{75, 150}));
  EXPECT_EQ(circle->getRadiusX(), 25);
  EXPECT_EQ(circle->getRadiusY(), 25);
  EXPECT_DOUBLE_EQ(circle->getStartAngle(), 0.0);
  EXPECT_DOUBLE_EQ(circle->getEndAngle(), 360.0);
  EXPECT_EQ(circle->getColor()->getTypeId(4), 5);
  EXPECT_EQ(circle->getLineWidth()->getTypeId(4), 0);
  EXPECT_EQ(circle->getLineStyle()->getStyle(), 0);

  // A top-left text at y = 5, height 1, is anchored at 4.
  ASSERT_TRUE(ctl->getGraphicAt(6)->isKindOf("TqCommentText"));
  const auto *text = static_cast<const TqCommentText *>(ctl->getGraphicAt(6));
  EXPECT_STREQ(text->getText()->c_str(), "ctl");
  // The anchor's y is (5 - 1) * 25 = 100, and the move by 50 makes it 150.
  EXPECT_EQ(at(text->getLocation()), (Point{0, 150}));
  EXPECT_EQ(text->getCharHeight(), 25);
  EXPECT_EQ(text->getRotation()->getTypeId(4), 1);

  TqSymbol *gate = cell->getSymbolAt(1);
  // From here on the scale is 50 per unit and the move is (-25, -25), so each expected value is
  // the vendor coordinate times 50, less 25.
  ASSERT_EQ(gate->getGraphicCount(), 6);
  // The arc keeps its three points; the record's centre plays no part.
  ASSERT_TRUE(gate->getGraphicAt(0)->isKindOf("TqArc"));
  const auto *arc = static_cast<const TqArc *>(gate->getGraphicAt(0));
  ASSERT_TRUE(arc->isThreePoint());
  // Undoing the move gives (50, 0), (100, 50) and (150, 0), which is (1, 0), (2, 1) and (3, 0) in
  // vendor units.
  EXPECT_EQ(at(arc->getPoint(0)), (Point{25, -25}));
  EXPECT_EQ(at(arc->getPoint(1)), (Point{75, 25}));
  EXPECT_EQ(at(arc->getPoint(2)), (Point{125, -25}));
  EXPECT_EQ(arc->getLineStyle()->getStyle(), 2);
  ASSERT_TRUE(gate->getGraphicAt(1)->isKindOf("TqLine2D"));
  const auto *edge = static_cast<const TqLine2D *>(gate->getGraphicAt(1));
  EXPECT_EQ((std::vector<int>{edge->getX1(), edge->getY1(), edge->getX2(), edge->getY2()}),
            (std::vector<int>{-25, -25, 175, -25}));
  // A polygon of two points stays a polygon.
  ASSERT_TRUE(gate->getGraphicAt(2)->isKindOf("TqPolygon"));
  // The kind test also accepts base classes, so a polyline would pass the check for TqPolygon.
  // This second test excludes it.
  EXPECT_FALSE(gate->getGraphicAt(2)->isKindOf("TqPolyLine"));
  EXPECT_EQ(points(gate->getGraphicAt(2)), (std::vector<Point>{{-25, -25}, {25, 25}}));
  EXPECT_EQ(gate->getGraphicAt(2)->getColor()->getTypeId(4), 7);
  ASSERT_TRUE(gate->getGraphicAt(3)->isKindOf("TqRectangle"));
  const auto *rect = static_cast<const TqRectangle *>(gate->getGraphicAt(3));
  EXPECT_EQ((std::vector<int>{rect->getX1(), rect->getY1(), rect->getX2(), rect->getY2()}),
            (std::vector<int>{0, 0, 150, 50}));
  EXPECT_EQ(rect->getLineStyle()->getStyle(), 4);
  // A centred text at y = 1, height 0.4, is anchored at 0.8.
  const auto *amp = static_cast<const TqCommentText *>(gate->getGraphicAt(4));
  // A centred text drops by half its height: 1 - 0.4 / 2 = 0.8, times 50 is 40, less 25 is 15.
  EXPECT_EQ(at(amp->getLocation()), (Point{75, 15}));
  // A round dot: a full circle of its radius.
  ASSERT_TRUE(gate->getGraphicAt(5)->isKindOf("TqArc"));
  const auto *roundDot = static_cast<const TqArc *>(gate->getGraphicAt(5));
  EXPECT_FALSE(roundDot->isThreePoint());
  EXPECT_EQ((Point{roundDot->getCenterX(), roundDot->getCenterY()}), (Point{75, 25}));
  EXPECT_EQ(roundDot->getRadiusX(), 5);
  EXPECT_DOUBLE_EQ(roundDot->getEndAngle(), 360.0);
}

TEST_F(ImportTest, MapFileMakesThePartWithPortMapsFunctionsAndGlobals) {
  TqCell *cell = importDual();
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->getPartCount(), 1);
  TqPartElectrical *part = cell->findPart("dual");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(value(part, "PART_NAME"), "dual");

  struct Row {
    int symbolIndex;
    const char *port;
    const char *pin;
    int pinType;
    const char *group;
  };
  const Row rows[] = {
      {0, "A", "1", 1, "1"},          {0, "Y", "3", 2, "1"},
      {1, "A", "4", 1, "2"},          {1, "Y", "6", 2, "2"},
      {2, "CLK_STAR_", "5", 4, "<none>"}, {2, "BUS<0..7>", "10", 3, "3"},
      {2, "BUS<3>", "12", 3, "<none>"}, {2, "A<0..3>", "11", 8, "<none>"},  // not the gate's A
      {2, "D<7>", "13", 0, "<none>"}, {2, "RESET_N", "9", 1, "<none>"},
  };
  ASSERT_EQ(part->getPortMapCount(), 10);
  for (int i = 0; i < 10; ++i) {
    const Row &row = rows[i];
    SCOPED_TRACE(row.port);
    TqPortMap *map = part->getPortMapAt(i);
    EXPECT_EQ(map->getSymbolIndex(), row.symbolIndex);
    EXPECT_STREQ(map->getPortName()->c_str(), row.port);
    EXPECT_STREQ(map->getPinName()->c_str(), row.pin);
    EXPECT_EQ(value(map, "PIN_GROUP"), row.group);
    EXPECT_TRUE(map->isPhysical());
    EXPECT_FALSE(map->isGlobal());
  }
  EXPECT_TRUE(part->getPortMapAt(5)->isKindOf("TqPortMapBundled"));
  EXPECT_TRUE(part->getPortMapAt(6)->isKindOf("TqPortMapReference"));

  // Pin types travel on the port end: the type of the port each line maps.
  std::vector<int> types;
  for (int i = 0; i < part->getPortMapCount(); ++i) {
    TqPortMap *map = part->getPortMapAt(i);
    TqPortMapEnd *end = map->isKindOf("TqPortMapBundled")
                            ? static_cast<TqPortMapBundled *>(map)->getPortEnd()
                            : static_cast<TqPortMapReference *>(map)->getAssociation()->getPortEnd();
    types.push_back(end->getPinType()->getDefaultId());
  }
  std::vector<int> expected;
  for (const Row &row : rows) expected.push_back(row.pinType);
  EXPECT_EQ(types, expected);

  // Functions 1 and 2 use the gate symbol, 3 the control symbol (it holds BUS<3> in BUS<0..7>).
  ASSERT_EQ(part->getFunctionCount(), 3);
  EXPECT_EQ(part->getFunctionAt(0)->getSymbol(), cell->getSymbolAt(1));
  EXPECT_EQ(part->getFunctionAt(1)->getSymbol(), cell->getSymbolAt(1));
  EXPECT_EQ(part->getFunctionAt(2)->getSymbol(), cell->getSymbolAt(0));
  ASSERT_EQ(part->getFunctionGroupCount(), 2);
  EXPECT_EQ(part->getFunctionGroupAt(0)->getSymbol(), cell->getSymbolAt(1));
  EXPECT_EQ(part->getFunctionGroupAt(0)->getCluster()->size(), 2);
  EXPECT_EQ(part->getFunctionGroupAt(1)->getSymbol(), cell->getSymbolAt(0));
  EXPECT_EQ(part->getFunctionGroupAt(1)->getCluster()->size(), 1);

  // One global port map per POWER or NC line; any spelling of NC is the host's no-connect.
  struct Global {
    const char *signal;
    const char *pin;
    int pinType;
  };
  const Global globals[] = {
      {"VCC", "14", 10}, {"$NC", "7", 12}, {"GND_N", "8", 11}, {"$NC", "15", 12}, {"$NC", "16", 12}};
  ASSERT_EQ(part->getGlobalPortMapCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(globals[i].pin);
    TqPortMap *map = part->getGlobalPortMapAt(i);
    EXPECT_TRUE(map->isGlobal());
    EXPECT_STREQ(map->getPortName()->c_str(), globals[i].signal);
    EXPECT_STREQ(map->getPinName()->c_str(), globals[i].pin);
    EXPECT_EQ(map->getFlags(), 64);
    EXPECT_EQ(static_cast<TqPortMapReference *>(map)->getAssociation()->getPortEnd()
                  ->getPinType()->getDefaultId(),
              globals[i].pinType);
  }
}

TEST_F(ImportTest, ComponentWithoutMapFileOrStepGetsNoPartAndKeepsTheScale) {
  KxStatus status;
  runImport(dmpi, kImport + "/odd", "odd", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("odd");
  ASSERT_NE(cell, nullptr);
  // Having no map file is not an error: the reading still succeeds, and the cell simply has no
  // part.
  EXPECT_EQ(cell->getPartCount(), 0);
  ASSERT_EQ(cell->getSymbolCount(), 1);
  TqSymbol *plain = cell->getSymbolAt(0);
  // The dot of style 2 adds nothing; the line is drawn at the scale in force (25), not at an
  // infinite one from a symbol that declares no units per grid step.
  ASSERT_EQ(plain->getGraphicCount(), 1);
  const auto *line = static_cast<const TqLine2D *>(plain->getGraphicAt(0));
  // One vendor unit came out as 25, so the length is finite and matches the default scale.
  EXPECT_EQ((std::vector<int>{line->getX1(), line->getY1(), line->getX2(), line->getY2()}),
            (std::vector<int>{0, 0, 25, 0}));
  EXPECT_EQ(at(plain->findPort("X")->getDisplayAttr()->getHotSpot()), (Point{50, 0}));
  EXPECT_EQ(plain->findPort("X")->getPinType()->getDefaultId(), 0);
  // The move is recorded even when it is zero, so its absence cannot be mistaken for a symbol that
  // needed no shift.
  EXPECT_EQ(value(plain, "KTR_MENTOR_SYM_XLATE_X"), "0");
}

// The port end of an ordinary port map of either kind.
const TqPortMapEnd *portEndOf(TqPortMap *map) {
  return map->isKindOf("TqPortMapBundled")
             ? static_cast<TqPortMapBundled *>(map)->getPortEnd()
             : static_cast<TqPortMapReference *>(map)->getAssociation()->getPortEnd();
}

// Every map line takes the pin type of the port it maps (the bus of a bit), however the two spell
// the port's low assertion, and whatever other ports share its base name.
TEST_F(ImportTest, PortMapsTakeTheTypeOfThePortTheyMap) {
  struct Mapped {
    const char *port;  // as the map line names it, in host form
    const char *holder;
    int pinType;
  };
  const struct {
    const char *component;
    std::vector<Mapped> maps;
  } components[] = {
      {"spellings",
       {{"WR_N", "WR_N", 1},                // ~WR on the symbol, _WR in the map
        {"CS_N", "CS_N", 2},                // CS_N against _CS
        {"IRQ_N", "IRQ_N", 2},              // _IRQ against IRQ_N
        {"Z<2>_N", "Z<1..2>_N", 3},         // ~Z(1:2) against _Z(2)
        {"A_STAR_N_N", "A_STAR_N_N", 1}}},  // ~A*N against _A*N
      {"splitbus",
       {{"D<1>", "D<0..3>", 1},
        {"D<5>", "D<4..7>", 2},
        {"D<0..3>", "D<0..3>", 1},
        {"D<4..7>", "D<4..7>", 2},
        {"EN", "EN", 1},
        {"EN<0>", "EN<0..1>", 2}}},
  };
  for (const auto &c : components) {
    SCOPED_TRACE(c.component);
    KxStatus status;
    runImport(dmpi, kImport + "/" + c.component, c.component, status);
    EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    EXPECT_TRUE(dmpi.getStatus()->isSuccess(1)) << dmpi.getStatus()->getMessageText().c_str();
    TqCell *cell = dmpi.findLibrary("LIB")->findCell(c.component);
    ASSERT_NE(cell, nullptr);
    TqPartElectrical *part = cell->findPart(c.component);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->getPortMapCount(), static_cast<int>(c.maps.size()));
    for (int i = 0; i < part->getPortMapCount(); ++i) {
      const Mapped &expected = c.maps[i];
      SCOPED_TRACE(expected.port);
      TqPortMap *map = part->getPortMapAt(i);
      EXPECT_STREQ(map->getPortName()->c_str(), expected.port);
      TqPort *holder = cell->getSymbolAt(0)->findPortHolding(expected.port);
      ASSERT_NE(holder, nullptr);
      EXPECT_STREQ(holder->getName()->c_str(), expected.holder);
      KxPinType held;
      holder->getPinType(held);
      EXPECT_EQ(held.getDefaultId(), expected.pinType);
      EXPECT_EQ(portEndOf(map)->getPinType()->getDefaultId(), expected.pinType);
    }
  }
}

// A POWER line's signal is named as a pin of the same spelling is: "*", brackets and marks alike.
TEST_F(ImportTest, SignalsAreNamedAsPinsAre) {
  KxStatus status;
  runImport(dmpi, kImport + "/signals", "signals", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("signals");
  ASSERT_NE(cell, nullptr);
  TqPartElectrical *part = cell->findPart("signals");
  ASSERT_NE(part, nullptr);
  std::vector<std::string> signals;
  for (int i = 0; i < part->getGlobalPortMapCount(); ++i)
    signals.push_back(part->getGlobalPortMapAt(i)->getPortName()->c_str());
  EXPECT_EQ(signals, (std::vector<std::string>{"_STAR_VPP", "GND<1>", "VDD_N"}));
  // The symbol has a pin of each spelling.
  for (const std::string &signal : signals)
    EXPECT_NE(cell->getSymbolAt(0)->findPort(signal.c_str()), nullptr) << signal;
}

// A pin whose name property is hidden gives a port whose name is hidden too.
TEST_F(ImportTest, AHiddenPinNameHidesThePortName) {
  KxStatus status;
  runImport(dmpi, kImport + "/hiddenname", "hiddenname", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  TqSymbol *symbol = dmpi.findLibrary("LIB")->findCell("hiddenname")->getSymbolAt(0);
  EXPECT_TRUE(symbol->findPort("SHOWN")->getDisplayAttr()->isNameVisible());
  EXPECT_FALSE(symbol->findPort("HIDDEN")->getDisplayAttr()->isNameVisible());
  EXPECT_FALSE(symbol->findPort("HIDDEN")->getProperty("PIN")->getDisplayAttr()->isVisible());
}

using test_support::messagesWithArgs;

// What the host cannot hold is said once per kind and symbol, or kind and map file, with its
// place; what it can (a text's mirroring) is kept. The rest of the component imports as usual.
TEST_F(ImportTest, WhatTheHostCannotHoldIsToldOncePerKindAndPlace) {
  KxStatus status;
  runImport(dmpi, kImport + "/drops", "drops", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(dmpi.getStatus()->isSuccess(1)) << dmpi.getStatus()->getMessageText().c_str();
  const std::string map = kImport + "/drops/drops.map";
  EXPECT_EQ(messagesWithArgs(status), (std::vector<std::string>{
                                          "408 a|rectangle|",  // the first of three closed shapes
                                          "407 a|2|",          // two dots of the set-up style 2
                                          "406 a|2|109",  // a graphic of type 109, an item of 7
                                          "407 b|3|",     // each symbol its own
                                          "410 " + map + "|3|PIN",  // and line 6 not again
                                          "409 " + map + "|4|",     // and line 7 not again
                                          "410 " + map + "|8|POWER or NC",
                                      }));

  TqCell *cell = dmpi.findLibrary("LIB")->findCell("drops");
  ASSERT_NE(cell, nullptr);
  TqSymbol *a = cell->getSymbolAt(0);
  // The rectangle, both polygons and both texts; neither dot.
  ASSERT_EQ(a->getGraphicCount(), 5);
  ASSERT_TRUE(a->getGraphicAt(3)->isKindOf("TqCommentText"));
  const auto *mirrored = static_cast<const TqCommentText *>(a->getGraphicAt(3));
  EXPECT_STREQ(mirrored->getText()->c_str(), "mirrored");
  EXPECT_TRUE(mirrored->isMirrored());
  EXPECT_FALSE(static_cast<const TqCommentText *>(a->getGraphicAt(4))->isMirrored());
  EXPECT_EQ(cell->getSymbolAt(1)->getGraphicCount(), 1);
  // The lines with fields to spare are mapped by the fields they hold.
  TqPartElectrical *part = cell->findPart("drops");
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->getPortMapCount(), 3);
  EXPECT_EQ(value(part->getPortMapAt(1), "PIN_GROUP"), "1");
  EXPECT_EQ(value(part->getPortMapAt(2), "PIN_GROUP"), "2");
  EXPECT_EQ(part->getGlobalPortMapCount(), 2);
  EXPECT_STREQ(part->getGlobalPortMapAt(0)->getPinName()->c_str(), "4");
}

// The map file named after the cell is a directory: the import fails and says so, as for a map
// file given that cannot be read, instead of making an empty part.
TEST_F(ImportTest, AMapFileThatIsADirectoryFailsTheImport) {
  const std::string dir = scratchDir("mapdirectory");
  std::filesystem::copy_file(kExamples + "/74x00/nand2.sym.json", dir + "/nand2.sym.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(dir + "/mapdirectory.map");
  KxStatus status;
  runImport(dmpi, dir, "mapdirectory", status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(messagesWithArgs(status),
            (std::vector<std::string>{"412 " + dir + "/mapdirectory.map|it is a directory|"}));
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("mapdirectory");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getPartCount(), 0);
}

// A hand-written symbol whose declared extent holds only its first pin: the pins and the line
// beyond it are imported all the same, in their places.
TEST_F(ImportTest, StaleExtentLosesNoPinOrGraphic) {
  KxStatus status;
  runImport(dmpi, kImport + "/staleextent", "staleextent", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("staleextent");
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->getSymbolCount(), 1);
  TqSymbol *body = cell->getSymbolAt(0);
  std::vector<std::string> ports;
  for (int i = 0; i < body->getPortCount(); ++i) {
    ports.push_back(body->getPortAt(i)->getName()->c_str());
  }
  EXPECT_EQ(ports, (std::vector<std::string>{"A", "B", "C"}));
  // Both B and C lie outside the declared extent. Their exact places show that they are neither
  // dropped nor pulled to its edge.
  EXPECT_EQ(at(body->findPort("B")->getDisplayAttr()->getHotSpot()), (Point{100, 0}));
  EXPECT_EQ(at(body->findPort("C")->getDisplayAttr()->getHotSpot()), (Point{0, -75}));
  ASSERT_EQ(body->getGraphicCount(), 1);
  const auto *line = static_cast<const TqLine2D *>(body->getGraphicAt(0));
  EXPECT_EQ((std::vector<int>{line->getX1(), line->getY1(), line->getX2(), line->getY2()}),
            (std::vector<int>{50, 50, 100, 50}));
}

// Names and values of an object's properties, in order, as "NAME=value".
std::vector<std::string> propertiesOf(const TqDbObject *object) {
  // Unlike value(), this keeps repeated names and their order, so one comparison reveals an extra,
  // lost or misplaced property.
  std::vector<std::string> out;
  for (int i = 0; i < object->getPropertyCount(); ++i) {
    const TqProperty *property = object->getPropertyAt(i);
    out.push_back(std::string(property->getName()->c_str()) + "=" + property->getValue()->c_str());
  }
  return out;
}

// A second pin of one name: the host refuses its port and says so; the pin's properties go
// nowhere (not onto the symbol, made current for the pin, nor onto the first port of that name
// or the port added before it), and the pins after it are imported as usual.
TEST_F(ImportTest, PinTheHostRefusesAddsNoPropertiesAnywhere) {
  QuietMessageSink sink(QuietMessageSink::Log::StartedEmpty);
  KxStatus status;
  runImport(dmpi, kImport + "/samepin", "samepin", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  // Reported as the host reports a refusal: once, in its status and through the message sink.
  const KxStatus *host = dmpi.getStatus();
  EXPECT_FALSE(host->isSuccess(1));
  ASSERT_EQ(host->getMessageCount(), 1) << host->getMessageText().c_str();
  const KxMessage *refusal = host->getMessage(0);
  EXPECT_STREQ(refusal->getGroup().c_str(), "tqdm");
  EXPECT_STREQ(refusal->getNumber().c_str(), "102");
  EXPECT_STREQ(refusal->getText().c_str(), "addSymbolPort refused: port \"A\" exists already");
  const KxListOb &log = KxMessageSink::getLog();
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(static_cast<const KxMessage *>(log.at(0))->isEqual(refusal));

  TqCell *cell = dmpi.findLibrary("LIB")->findCell("samepin");
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->getSymbolCount(), 1);
  TqSymbol *symbol = cell->getSymbolAt(0);
  std::vector<std::string> ports;
  for (int i = 0; i < symbol->getPortCount(); ++i) {
    ports.push_back(symbol->getPortAt(i)->getName()->c_str());
  }
  EXPECT_EQ(ports, (std::vector<std::string>{"A", "B", "C"}));

  // The port is the first pin's: its place, type, label and properties.
  TqPort *a = symbol->findPort("A");
  EXPECT_EQ(propertiesOf(a), (std::vector<std::string>{"PIN=A", "PINTYPE=IN", "NOTE=first"}));
  EXPECT_EQ(a->getPinType()->getDefaultId(), 1);
  EXPECT_EQ(at(a->getDisplayAttr()->getHotSpot()), (Point{0, 0}));
  EXPECT_EQ(a->getDisplayAttr()->getHeight(), 10);
  EXPECT_EQ(at(a->getProperty("PIN")->getDisplayAttr()->getLocation()), (Point{5, 5}));
  EXPECT_EQ(propertiesOf(symbol->findPort("B")), (std::vector<std::string>{"PIN=B"}));
  EXPECT_EQ(propertiesOf(symbol->findPort("C")),
            (std::vector<std::string>{"PIN=C", "PINTYPE=OUT"}));
  EXPECT_EQ(propertiesOf(symbol),
            (std::vector<std::string>{"KTR_MENTOR_SYM_NAME=twice", "REF=U?",
                                      "KTR_MENTOR_SYM_XLATE_X=0", "KTR_MENTOR_SYM_XLATE_Y=0"}));
  EXPECT_EQ(propertiesOf(cell), std::vector<std::string>{});
}

// Numbers come from the second field as atoi reads it: 0 and a non-number step on from the last
// symbol, a missing field keeps it; quotes go before the line is split.
TEST_F(ImportTest, MapLinesNumberSymbolsAndSplitAfterTheQuotesGo) {
  KxStatus status;
  runImport(dmpi, kImport + "/maplines", "maplines", status);
  EXPECT_TRUE(dmpi.getStatus()->isSuccess(1)) << dmpi.getStatus()->getMessageText().c_str();
  TqPartElectrical *part = dmpi.findLibrary("LIB")->findCell("maplines")->findPart("maplines");
  ASSERT_NE(part, nullptr);
  // The index is the symbol number less one, so 2, 3 and 4 stand for the numbers 3, 4 and 5. They
  // continue one sequence even though some lines give no usable number.
  struct Row {
    int symbolIndex;
    const char *port;
    const char *pin;
    const char *group;
  };
  const Row rows[] = {{2, "A", "1", "<none>"}, {3, "A", "B", "1"}, {4, "B", "2", "7"}};
  ASSERT_EQ(part->getPortMapCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TqPortMap *map = part->getPortMapAt(i);
    EXPECT_EQ(map->getSymbolIndex(), rows[i].symbolIndex);
    EXPECT_STREQ(map->getPortName()->c_str(), rows[i].port);
    EXPECT_STREQ(map->getPinName()->c_str(), rows[i].pin);
    EXPECT_EQ(value(map, "PIN_GROUP"), rows[i].group);
  }
}

// Symbol numbers at the ends of the int range: stepping stays at the edge instead of wrapping, so a
// PIN line after the lowest number is refused by the host and one after the highest keeps its sense.
TEST_F(ImportTest, MapSymbolNumbersAtTheIntEdgesDoNotWrap) {
  KxStatus status;
  runImport(dmpi, kImport + "/edgenumbers", "edgenumbers", status);
  TqPartElectrical *part = dmpi.findLibrary("LIB")->findCell("edgenumbers")->findPart("edgenumbers");
  ASSERT_NE(part, nullptr);
  // One of the two PIN lines survives. Taking one from the lowest int would wrap to 2147483647 and
  // look like a usable index, so the value has to stay negative for the host to refuse it.
  ASSERT_EQ(part->getPortMapCount(), 1);
  // The highest number, 2147483647, less one. Stepping past it would have wrapped to a negative
  // number, and this line would have been refused as well.
  EXPECT_EQ(part->getPortMapAt(0)->getSymbolIndex(), 2147483646);
  EXPECT_STREQ(part->getPortMapAt(0)->getPortName()->c_str(), "B");
  // The refused line is reported here and is not dropped silently.
  EXPECT_FALSE(dmpi.getStatus()->isSuccess(1));
}

// A SYMBOL number past the host's range, given or stepped to, is read at the edge and said: the
// PIN lines under it land in one function with those of the edge, which nothing else would tell.
TEST_F(ImportTest, MapSymbolNumbersPastTheHostsRangeAreWarnedOf) {
  const struct {
    std::string directory;
    const char *cell;
    std::vector<std::vector<std::string>> warnings;  // number and arguments, in order
  } cases[] = {
      {kImport + "/edgenumbers", "edgenumbers", {{"417", "2147483647"}}},
      {std::string(ORVEX_TEST_DATA) + "/check/symbolpastrange",
       "symbolpastrange",
       {{"416", "99999999999", "2147483647"}, {"417", "2147483647"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cell);
    TqLibDMPI fresh;
    KxStatus status;
    runImport(fresh, c.directory, c.cell, status);
    std::vector<std::vector<std::string>> warnings;
    for (int i = 0; i < status.getMessageCount(); ++i) {
      const KxMessage *message = status.getMessage(i);
      std::vector<std::string> shown = {message->getNumber().c_str()};
      for (int a = 0; a < message->getArgCount(); ++a) shown.push_back(message->getArg(a)->c_str());
      warnings.push_back(shown);
    }
    EXPECT_EQ(warnings, c.warnings) << status.getMessageText().c_str();
  }
}

// An origin beyond the host's range is held at its edge; the move back must not overflow.
TEST_F(ImportTest, FarOriginIsMovedTowardsTheHostOrigin) {
  KxStatus status;
  runImport(dmpi, kImport + "/far", "far", status);
  TqSymbol *moved = dmpi.findLibrary("LIB")->findCell("far")->getSymbolAt(0);
  ASSERT_NE(moved, nullptr);
  // The move is the origin negated, so a positive move means an origin on the negative side.
  // Negating the lowest int has no result in the int range, so the move is held at the highest
  // one.
  EXPECT_EQ(value(moved, "KTR_MENTOR_SYM_XLATE_X"), "2147483647");
  EXPECT_EQ(value(moved, "KTR_MENTOR_SYM_XLATE_Y"), "0");
}

TEST_F(ImportTest, ScaleFollowsTheHostGridSize) {
  // The grid size is shared by the whole process, not kept per library. It must be set before the
  // import, which derives the scale from it.
  ASSERT_TRUE(TqGraphic::setGridSize(10));
  KxStatus status;
  runImport(dmpi, kImport + "/dual", "dual", status);
  // Put back before the checks, so that a failing one cannot leave the other cases with a grid of
  // 10. The imported coordinates keep the scale they were made with.
  TqGraphic::setGridSize(25);
  TqSymbol *gate = dmpi.findLibrary("LIB")->findCell("dual")->getSymbolAt(1);
  // 10 / 0.5 = 20 per unit: origin (10, 10), already on the grid of 10.
  EXPECT_EQ(value(gate, "KTR_MENTOR_SYM_XLATE_X"), "-10");
  // Undoing the move of -10 gives (80, 20), which is (4, 1) at 20 per unit.
  EXPECT_EQ(at(gate->findPort("Y")->getDisplayAttr()->getHotSpot()), (Point{70, 10}));
}

TEST_F(ImportTest, ExplicitMapFileAndReimportReplaceTheCell) {
  KxStatus status;
  // An explicit map file is used in place of the component's own, so odd, which has none, gets a
  // part here.
  runImport(dmpi, kImport + "/odd", "odd", status, kImport + "/dual/dual.map");
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("odd");
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->getPartCount(), 1);
  // No symbol of odd holds the ports of that map: the host refuses each port map, says why, and
  // the global ones stand.
  EXPECT_EQ(cell->getPartAt(0)->getPortMapCount(), 0);
  // Global port maps name a signal and a pin but no symbol port, so they do not depend on what the
  // symbols of odd contain.
  EXPECT_EQ(cell->getPartAt(0)->getGlobalPortMapCount(), 5);
  EXPECT_FALSE(dmpi.getStatus()->isSuccess(1));
  EXPECT_NE(std::string(dmpi.getStatus()->getMessageText().c_str()).find("CLK_STAR_"),
            std::string::npos);

  KxStatus again;
  runImport(dmpi, kImport + "/odd", "odd", again);
  // Looked up again, because the import replaces the cell and the earlier pointer must not be used
  // any more.
  cell = dmpi.findLibrary("LIB")->findCell("odd");
  ASSERT_NE(cell, nullptr);
  // The part from the first import is gone: the new cell is built from scratch instead of being
  // merged into the old one.
  EXPECT_EQ(cell->getPartCount(), 0);
  EXPECT_EQ(cell->getSymbolCount(), 1);
  EXPECT_EQ(dmpi.findLibrary("LIB")->getCellCount(), 1);
}

TEST_F(ImportTest, SavedLibraryLoadsEqualAndSavesAreByteIdentical) {
  ASSERT_NE(importDual(), nullptr);
  const std::string dir = scratchDir("roundtrip");
  const std::string first = dir + "/first.json";
  const std::string second = dir + "/second.json";
  KxStatus status;
  TqLibraryFile::save(dmpi, "LIB", first.c_str(), &status);
  // The same library is saved twice so that the bytes can be compared: the output must not depend
  // on addresses, times or an unstable order.
  TqLibraryFile::save(dmpi, "LIB", second.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_EQ(readFile(first), readFile(second));

  // Loaded into a separate model, so that nothing left over from the import can hide something
  // missing from the file.
  TqLibDMPI loaded;
  TqLibraryFile::load(loaded, first.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  ASSERT_NE(loaded.findLibrary("LIB"), nullptr);
  EXPECT_TRUE(TqLibraryFile::isEqual(*dmpi.findLibrary("LIB"), *loaded.findLibrary("LIB")));
  TqPartElectrical *part = loaded.findLibrary("LIB")->findCell("dual")->findPart("dual");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getFunctionGroupCount(), 2);
  const std::string third = dir + "/third.json";
  TqLibraryFile::save(loaded, "LIB", third.c_str(), &status);
  // Saving the loaded copy must reproduce the first file, which also catches a loss in loading
  // that the comparison of the two models might overlook.
  EXPECT_EQ(readFile(third), readFile(first));
}

TEST_F(ImportTest, MalformedLibraryFileAfterImportIsAClearErrorAndChangesNothing) {
  ASSERT_NE(importDual(), nullptr);
  const std::string dir = scratchDir("malformed");
  const std::string path = dir + "/lib.json";
  KxStatus saved;
  TqLibraryFile::save(dmpi, "LIB", path.c_str(), &saved);
  ASSERT_TRUE(saved.isSuccess(1));
  std::string text = readFile(path);
  const std::size_t cut = text.find("\"symbols\"");
  ASSERT_NE(cut, std::string::npos);
  text.insert(cut, "}");
  test_support::writeFile(path, text);
  const KxString before = TqLibraryFile::dump(*dmpi.findLibrary("LIB"));

  KxStatus status;
  TqLibraryFile::load(dmpi, path.c_str(), &status);
  EXPECT_FALSE(status.isSuccess(1));
  const std::string message = status.getMessageText().c_str();
  EXPECT_NE(message.find("lib.json"), std::string::npos) << message;
  EXPECT_NE(message.find("line"), std::string::npos) << message;
  EXPECT_EQ(readFile(path), text);
  EXPECT_TRUE(TqLibraryFile::dump(*dmpi.findLibrary("LIB")) == before);
}

TEST_F(ImportTest, EveryExampleImportsWithoutRefusals) {
  struct Example {
    const char *cell;
    int symbols;
    int portMaps;
    int functions;
    int groups;
    int globals;
    int packagePins;  // the part's package: every pin 1..N mapped once
  };
  const Example examples[] = {{"74x00", 1, 12, 4, 1, 2, 14},
                              {"74x374", 1, 18, 1, 1, 2, 20},
                              {"lm358", 1, 6, 2, 1, 2, 8},
                              {"hdr2x20", 1, 40, 1, 1, 0, 40}};
  for (const Example &example : examples) {
    SCOPED_TRACE(example.cell);
    KxStatus status;
    runImport(dmpi, kExamples + "/" + example.cell, example.cell, status);
    EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    EXPECT_TRUE(dmpi.getStatus()->isSuccess(1)) << dmpi.getStatus()->getMessageText().c_str();
    TqCell *cell = dmpi.findLibrary("LIB")->findCell(example.cell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getSymbolCount(), example.symbols);
    TqPartElectrical *part = cell->findPart(example.cell);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getPortMapCount(), example.portMaps);
    EXPECT_EQ(part->getFunctionCount(), example.functions);
    EXPECT_EQ(part->getFunctionGroupCount(), example.groups);
    EXPECT_EQ(part->getGlobalPortMapCount(), example.globals);
    for (int i = 0; i < part->getFunctionCount(); ++i) {
      EXPECT_EQ(part->getFunctionAt(i)->getSymbol(), cell->getSymbolAt(0));
    }
    std::multiset<std::string> mapped;
    for (int i = 0; i < part->getPortMapCount(); ++i) {
      mapped.insert(part->getPortMapAt(i)->getPinName()->c_str());
    }
    for (int i = 0; i < part->getGlobalPortMapCount(); ++i) {
      mapped.insert(part->getGlobalPortMapAt(i)->getPinName()->c_str());
    }
    std::multiset<std::string> package;
    for (int pin = 1; pin <= example.packagePins; ++pin) package.insert(std::to_string(pin));
    EXPECT_EQ(mapped, package);
  }
  // Single bits of the register's buses map onto its bus ports.
  TqCell *reg = dmpi.findLibrary("LIB")->findCell("74x374");
  ASSERT_NE(reg, nullptr);
  TqPortMap *d3 = reg->findPart("74x374")->getPortMapAt(3);
  EXPECT_STREQ(d3->getPortName()->c_str(), "D<3>");
  EXPECT_STREQ(d3->getPinName()->c_str(), "8");
  EXPECT_NE(reg->getSymbolAt(0)->findPortHolding("D<3>"), nullptr);
  EXPECT_EQ(reg->getSymbolAt(0)->findPortHolding("D<3>"), reg->getSymbolAt(0)->findPort("D<0..7>"));
  EXPECT_STREQ(reg->findPart("74x374")->getPortMapAt(17)->getPortName()->c_str(), "OE_N");
}

TEST(ImportBusBits, ABusPortHoldsItsBitsAndSubRangesOnly) {
  // Built directly, without an importer. The three ports cover an ascending range, a descending
  // range and a plain name.
  TqSymbol symbol("s");
  ASSERT_TRUE(symbol.addPort(new TqPortBundled("D<0..7>")));
  ASSERT_TRUE(symbol.addPort(new TqPortBundled("Q<7..0>")));
  ASSERT_TRUE(symbol.addPort(new TqPortReference("E")));
  struct Row {
    const char *name;
    const char *holder;  // null: none
  };
  // Bounds are inclusive and direction does not matter: D<5..2> lies within D<0..7>, but D<0..8>
  // is refused because a single bit falls outside. The bare D does not stand for its bus, and the
  // plain port E has no bits, so E<0> finds nothing.
  const Row rows[] = {{"D<0..7>", "D<0..7>"}, {"D<3>", "D<0..7>"}, {"D<0>", "D<0..7>"},
                      {"D<2..5>", "D<0..7>"}, {"D<5..2>", "D<0..7>"}, {"Q<0>", "Q<7..0>"},
                      {"D<8>", nullptr},      {"D<0..8>", nullptr},   {"D<-1>", nullptr},
                      {"D", nullptr},         {"E<0>", nullptr},      {"X<3>", nullptr},
                      {"E", "E"},             {"D<x>", nullptr}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TqPort *holder = symbol.findPortHolding(row.name);
    if (row.holder == nullptr) {
      EXPECT_EQ(holder, nullptr);
    } else {
      // Fatal, because the holder is dereferenced on the next line.
      ASSERT_NE(holder, nullptr);
      EXPECT_STREQ(holder->getName()->c_str(), row.holder);
    }
  }
}

}  // namespace
