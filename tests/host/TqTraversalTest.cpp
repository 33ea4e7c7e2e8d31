// The traversal of a whole library by a visitor: libraries, cells, symbols with their graphics and
// ports, parts with their functions and port maps, each start visit, visit and end visit in the
// order the data model documents; from the library and from one cell.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxType.h"
#include "QuietMessageSink.h"
#include "TqArc.h"
#include "TqCell.h"
#include "TqCommentText.h"
#include "TqDbObjectVisitor.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqFunction.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLine2D.h"
#include "TqPartElectrical.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPolygon.h"
#include "TqPortBundled.h"
#include "TqPortMapBundled.h"
#include "TqPortMapReference.h"
#include "TqPortReference.h"
#include "TqRectangle.h"
#include "TqSymbol.h"
#include "TestSupport.h"

namespace {

using Trace = std::vector<std::string>;

std::string nameOf(const TqDbObject *object) { return object->getName()->c_str(); }

// A graphic by its kind and color code (every graphic of the fixture has its own color).
std::string graphic(const char *kind, const TqGraphic *shape) {
  return std::string(kind) + "#" + std::to_string(shape->getColor()->getTypeId(4));
}

std::string portMap(const char *kind, const TqPortMap *map) {
  return std::string(map->isGlobal() ? "G" : kind) + "(" + map->getPortName()->c_str() + ":" +
         map->getPinName()->c_str() + ")";
}

// Notes every visit, the ones the stand-in never makes included.
class Recorder : public TqDbObjectVisitor {
 public:
  explicit Recorder(KxStatus *status) : TqDbObjectVisitor(status) {}

  KxStatus *visitStartTqLibrary(TqLibrary *o) override { return note("lib(" + nameOf(o) + ")"); }
  KxStatus *visitTqLibrary(TqLibrary *o) override { return note("/lib(" + nameOf(o) + ")"); }
  KxStatus *visitStartTqCell(TqCell *o) override { return note("cell(" + nameOf(o) + ")"); }
  KxStatus *visitTqCell(TqCell *o) override { return note("/cell(" + nameOf(o) + ")"); }
  KxStatus *visitStartTqSymbol(TqSymbol *o) override { return note("sym(" + nameOf(o) + ")"); }
  KxStatus *visitTqSymbol(TqSymbol *o) override { return note("/sym(" + nameOf(o) + ")"); }
  KxStatus *visitTqLine2D(TqLine2D *o) override { return note(graphic("line", o)); }
  KxStatus *visitTqArc(TqArc *o) override { return note(graphic("arc", o)); }
  KxStatus *visitTqPolygon(TqPolygon *o) override { return note(graphic("polygon", o)); }
  KxStatus *visitTqPolyLine(TqPolyLine *o) override { return note(graphic("polyline", o)); }
  KxStatus *visitTqRectangle(TqRectangle *o) override { return note(graphic("rect", o)); }
  KxStatus *visitTqCommentText(TqCommentText *o) override { return note(graphic("text", o)); }
  KxStatus *visitTqBitmap(TqBitmap *) override { return note("bitmap"); }
  KxStatus *visitStartTqPortReference(TqPortReference *o) override {
    return note("port(" + nameOf(o) + ")");
  }
  KxStatus *visitTqPortReference(TqPortReference *o) override {
    return note("/port(" + nameOf(o) + ")");
  }
  KxStatus *visitStartTqPortBundled(TqPortBundled *o) override {
    return note("bus(" + nameOf(o) + ")");
  }
  KxStatus *visitTqPortBundled(TqPortBundled *o) override {
    return note("/bus(" + nameOf(o) + ")");
  }
  // The display attribute by its hot spot's x (every port of the fixture has its own).
  KxStatus *visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *o) override {
    return note("attr@" + std::to_string(o->getHotSpot()->getX()));
  }
  KxStatus *visitTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *o) override {
    return note("/attr@" + std::to_string(o->getHotSpot()->getX()));
  }
  KxStatus *visitStartTqPinShape(TqPinShape *) override { return note("shape"); }
  KxStatus *visitTqPinShape(TqPinShape *) override { return note("/shape"); }
  KxStatus *visitStartTqPartElectrical(TqPartElectrical *o) override {
    return note("part(" + nameOf(o) + ")");
  }
  KxStatus *visitTqPartElectrical(TqPartElectrical *o) override {
    return note("/part(" + nameOf(o) + ")");
  }
  KxStatus *visitStartTqFunction(TqFunction *o) override {
    return note("fn" + std::to_string(o->getIndex()));
  }
  KxStatus *visitTqFunction(TqFunction *o) override {
    return note("/fn" + std::to_string(o->getIndex()));
  }
  KxStatus *visitStartTqPortMapReference(TqPortMapReference *o) override {
    return note(portMap("map", o));
  }
  KxStatus *visitTqPortMapReference(TqPortMapReference *o) override {
    return note("/" + portMap("map", o));
  }
  KxStatus *visitStartTqPortMapBundled(TqPortMapBundled *o) override {
    return note(portMap("bmap", o));
  }
  KxStatus *visitTqPortMapBundled(TqPortMapBundled *o) override {
    return note("/" + portMap("bmap", o));
  }
  KxStatus *visitStartTqAlias(TqAlias *) override { return note("alias"); }
  KxStatus *visitTqAlias(TqAlias *) override { return note("/alias"); }

  Trace trace;
  // Visits that return a status of their own, marked failed.
  std::vector<std::pair<std::string, KxStatus *>> failing;

 private:
  KxStatus *note(const std::string &visit) {
    trace.push_back(visit);
    for (const auto &each : failing) {
      if (each.first == visit) return each.second->markFailure();
    }
    return getStatus();
  }
};

class TraversalTest : public ::testing::Test {
 protected:
  // Library L: cell Z (added first) with symbols s1 and s2 and part Z of two functions; cell A
  // with symbol only and part A of global port maps only. Graphics, ports and port maps are added
  // out of name order; symbols, ports and a part carry properties (which are not visited).
  void SetUp() override {
    ASSERT_TRUE(dm.addLibrary("L"));
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextLibrary, "L"));
    ASSERT_TRUE(dm.addCell("Z", nullptr));
    ASSERT_TRUE(dm.addCell("A", nullptr));

    symbol("Z", "s1");
    ASSERT_TRUE(dm.addProperty("REF", "U?", nullptr, false));
    ASSERT_TRUE(dm.addText("T", 0, 0, 0, 0, 0, 0, 0.0, 10, -1, 1, 0, 4, nullptr, false, nullptr));
    ASSERT_TRUE(dm.addLine(0, 0, 10, 0, 2, 0, 0, 4, nullptr, false, nullptr, 0));
    KxArrayOb points(true);
    points.setAt(0, new KxPoint(0, 0));
    points.setAt(1, new KxPoint(5, 5));
    points.setAt(2, new KxPoint(10, 0));
    ASSERT_TRUE(dm.addPolyLine(&points, 3, 0, 0, 4, nullptr, false, nullptr));
    ASSERT_TRUE(dm.addArc(0, 0, 5, 5, 10, 0, 4, 0, 0, 4, nullptr, false, nullptr));
    ASSERT_TRUE(dm.addRect(0, 0, 10, 10, 5, 0, 0, 4, nullptr, false, nullptr));
    KxArrayOb corners(true);
    corners.setAt(0, new TqPoint2D(0, 0));
    corners.setAt(1, new TqPoint2D(10, 10));
    corners.setAt(2, new TqPoint2D(0, 10));
    ASSERT_TRUE(dm.addPolygon(&corners, 6, 0, 0, 4, nullptr, false, nullptr));
    ASSERT_TRUE(dm.addArc(20, 20, 5, 5, 0.0, 360.0, 7, 4, nullptr, false, nullptr));
    port("Y", 10);
    port("D<0..3>", 20);
    port("A", 30);
    ASSERT_TRUE(
        dm.addDisplayProp("COMP", "X", 0, 0, 0, 0, 0, 0, false, 10, 0, 0, true, 0, 4, nullptr));

    // The part comes before s2 is added; parts are still visited after every symbol.
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextCell, "Z"));
    ASSERT_TRUE(dm.addPartElec("Z", nullptr, 0));
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextPart, "Z"));
    map(1, "A", "4");
    global("VCC", "14");
    map(0, "D<0..3>", "5");
    map(0, "Y", "3");
    global("GND", "7");
    ASSERT_TRUE(dm.addProperty("PART_NAME", "Z", nullptr, false));

    symbol("Z", "s2");
    ASSERT_TRUE(dm.addLine(0, 0, 0, 10, 8, 0, 0, 4, nullptr, false, nullptr, 0));
    port("B", 40);

    symbol("A", "only");
    ASSERT_TRUE(dm.addRect(0, 0, 5, 5, 9, 0, 0, 4, nullptr, false, nullptr));
    port("Q", 50);
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextCell, "A"));
    ASSERT_TRUE(dm.addPartElec("A", nullptr, 0));
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextPart, "A"));
    global("VCC", "1");

    ASSERT_TRUE(dm.getStatus()->isSuccess(1)) << dm.getStatus()->getMessageText().c_str();
    library = dm.findLibrary("L");
    ASSERT_NE(library, nullptr);
  }

  void symbol(const char *cell, const char *name) {
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextLibrary, "L"));
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextCell, cell));
    ASSERT_TRUE(dm.addSymbol(name, false, false, nullptr, 0));
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextSymbol, name));
  }
  // A port at hot spot (x, 0), made current for its properties.
  void port(const char *name, int x) {
    ASSERT_NE(dm.addSymbolPort(name, false, true, false, x, 0, x, 0, x, 0, false, false, 0, 0, 0, 0,
                               false, 10, 0, 0, 4, nullptr, 0, "INPUT", nullptr),
              nullptr);
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextPort, name));
    ASSERT_TRUE(dm.addProperty("NOTE", name, nullptr, false));
    ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextSymbol, nameOf(dm.getCurrentSymbol()).c_str()));
  }
  void map(int index, const char *port, const char *pin) {
    ASSERT_TRUE(
        dm.addPortMap(index, port, pin, 1, false, false, true, 0, nullptr, nullptr, 0, nullptr));
  }
  void global(const char *signal, const char *pin) {
    KxString name(pin);
    KxListOb pins(false, false, false);
    pins.add(&name);
    ASSERT_TRUE(dm.addGlobalPortMap(signal, &pins, 64, 1, nullptr, 0, false));
  }

  static Trace concat(std::initializer_list<Trace> parts) {
    Trace out;
    for (const Trace &part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  }

  // Graphics in insertion order, one visit each; ports in insertion order, each around its
  // display attribute; the part's functions in index order, each with its port maps in insertion
  // order and then every global port map; a part without functions visits no port map.
  // clang-format off
  const Trace cellZ = {
      "cell(Z)",
      "sym(s1)",
      "text#1", "line#2", "polyline#3", "arc#4", "rect#5", "polygon#6", "arc#7",
      "port(Y)", "attr@10", "/attr@10", "/port(Y)",
      "bus(D<0..3>)", "attr@20", "/attr@20", "/bus(D<0..3>)",
      "port(A)", "attr@30", "/attr@30", "/port(A)",
      "/sym(s1)",
      "sym(s2)", "line#8", "port(B)", "attr@40", "/attr@40", "/port(B)", "/sym(s2)",
      "part(Z)",
      "fn1", "bmap(D<0..3>:5)", "/bmap(D<0..3>:5)", "map(Y:3)", "/map(Y:3)",
      "G(VCC:14)", "/G(VCC:14)", "G(GND:7)", "/G(GND:7)", "/fn1",
      "fn2", "map(A:4)", "/map(A:4)",
      "G(VCC:14)", "/G(VCC:14)", "G(GND:7)", "/G(GND:7)", "/fn2",
      "/part(Z)",
      "/cell(Z)"};
  const Trace cellA = {"cell(A)", "sym(only)", "rect#9", "port(Q)", "attr@50", "/attr@50",
                       "/port(Q)", "/sym(only)", "part(A)", "/part(A)", "/cell(A)"};
  // clang-format on

  TqLibDMPI dm;
  TqLibrary *library = nullptr;
  QuietMessageSink sink{QuietMessageSink::Log::Kept};
};

TEST_F(TraversalTest, LibraryAndCellAreWalkedInTheDocumentedOrder) {
  KxStatus status;
  Recorder fromLibrary(&status);
  EXPECT_EQ(library->accept(&fromLibrary), &status);
  EXPECT_EQ(fromLibrary.trace, concat({{"lib(L)"}, cellZ, cellA, {"/lib(L)"}}));

  Recorder fromCell(&status);
  EXPECT_EQ(library->findCell("Z")->accept(&fromCell), &status);
  EXPECT_EQ(fromCell.trace, cellZ);
  EXPECT_TRUE(status.isSuccess(1));
}

// Failing visits stop nothing: the walk is the same, and accept hands back the first failure in
// the order of the walk, whichever level it comes from.
TEST_F(TraversalTest, FailingVisitsStillVisitEverythingAndTheFirstFailureIsReturned) {
  struct Case {
    const char *label;
    const char *first;   // the visit whose status accept must return
    const char *second;  // a later visit that fails too, or null
  };
  const Case cases[] = {{"graphic", "rect#5", nullptr},
                        {"port display attribute, then a port map", "attr@30", "map(A:4)"},
                        {"global port map, then a symbol", "/G(GND:7)", "sym(only)"},
                        {"end visit of the last cell", "/cell(A)", nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    KxStatus ok;
    KxStatus first;
    KxStatus second;
    Recorder visitor(&ok);
    visitor.failing.emplace_back(c.first, &first);
    if (c.second != nullptr) visitor.failing.emplace_back(c.second, &second);
    EXPECT_EQ(library->accept(&visitor), &first);
    EXPECT_EQ(visitor.trace, concat({{"lib(L)"}, cellZ, cellA, {"/lib(L)"}}));
    EXPECT_TRUE(ok.isSuccess(1));
  }
}

}  // namespace
