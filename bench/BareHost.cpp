/*
 * Builds the host objects for a generated component by calling TqLibDMPI directly, and walks a
 * finished cell with a visitor that adds no behaviour. TqLibDMPI holds a current context;
 * addComponent steers it between cell and symbol for the first pass over the symbols, then to the
 * part for the second, so the order of the setObjContext calls matters. Lengths and positions pass
 * through host(), which turns workload units into whole host units.
 */
#include "BareHost.h"

#include <cmath>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxStringPair.h"
#include "TqCell.h"
#include "TqDbObjectVisitor.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqPartElectrical.h"
#include "TqPoint2D.h"
#include "TqPort.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"
#include "TqTransformVisitor.h"

namespace {

const Domain kDisplay = 4;

// Overrides nothing, so a walk costs what the base visitor and the cell's accept do.
class NullVisitor : public TqDbObjectVisitor {
 public:
  explicit NullVisitor(KxStatus *status) : TqDbObjectVisitor(status) {}
};

}  // namespace

BareHost::BareHost() : scale(TqGraphic::getGridSize()) {}

int BareHost::host(double value) const { return static_cast<int>(std::lround(value * scale)); }

long BareHost::addComponent(TqLibDMPI &dmpi, const WorkloadGenerator::Component &c) const {
  using G = WorkloadGenerator::Graphic;
  long ports = 0;
  const KxString cell(c.cell.c_str());
  dmpi.addCell(cell, nullptr);
  dmpi.setObjContext(TqLibDMPI::ContextCell, cell.c_str());
  int index = 0;
  for (const WorkloadGenerator::Symbol &s : c.symbols) {
    KxString name;
    // Numbering starts at 1 within the cell, giving sym_1, sym_2; the workload's own name survives
    // as the KTR_MENTOR_SYM_NAME property.
    name.format("sym_%d", ++index);
    // The previous pass left the context on its symbol, so it returns to the cell before another
    // is added.
    dmpi.setObjContext(TqLibDMPI::ContextCell, cell.c_str());
    dmpi.addSymbol(name, false, false, nullptr, 0);
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, name.c_str());
    TqSymbol *symbol = dmpi.getCurrentSymbol();
    dmpi.addProperty("KTR_MENTOR_SYM_NAME", KxString(s.name.c_str()), nullptr, true);
    for (const WorkloadGenerator::Property &p : s.props) {
      dmpi.addDisplayProp(KxString(p.name.c_str()), KxString(p.value.c_str()), 0, 0, 0, 0,
                          host(p.x), host(p.y - 1.0), false, host(1.0), 0, 0, p.hidden == 0, 0,
                          kDisplay, nullptr);
    }
    for (const WorkloadGenerator::Pin &p : s.pins) {
      const int x = host(p.x), y = host(p.y);
      TqPort *port = dmpi.addSymbolPort(KxString(p.props[0].value.c_str()), false, true, false, x,
                                        y, x, y, host(p.props[0].x), host(p.props[0].y), false,
                                        false, 0, 0, 0, 0, false, host(1.0), 0, 0, kDisplay,
                                        nullptr, 0, KxString("IN"), nullptr);
      // A null owner is what the symbol's own properties pass to addDisplayProp above, so a pin
      // without a port is skipped whole and not counted.
      if (port == nullptr) continue;
      ++ports;
      for (const WorkloadGenerator::Property &q : p.props) {
        dmpi.addDisplayProp(KxString(q.name.c_str()), KxString(q.value.c_str()), 0, 0, 0, 0,
                            host(q.x), host(q.y), false, host(1.0), 0, 0, q.hidden == 0, 0,
                            kDisplay, port);
      }
    }
    for (std::size_t g = 0; g < s.graphics.size(); ++g) {
      const int y0 = host(WorkloadGenerator::graphicY(static_cast<int>(g)));
      // With a scale of 10 and a graphicY of 3, y0 is 30, y1 is 35, and x0, xm and x1 are -200,
      // -150 and -100.
      const int y1 = y0 + host(0.5);
      const int x0 = host(-20.0), xm = host(-15.0), x1 = host(-10.0);
      switch (s.graphics[g]) {
        case G::Line:
          dmpi.addLine(x0, y0, x1, y0, 0, 1, 0, kDisplay, symbol, false, nullptr, 0);
          break;
        case G::Rectangle:
          dmpi.addRect(x0, y0, x1, y1, 0, 1, 0, kDisplay, symbol, false, nullptr);
          break;
        case G::PolyLine: {
          KxArrayOb points(true, false, false);
          points.setAt(0, new KxPoint(x0, y0));
          points.setAt(1, new KxPoint(xm, y1));
          points.setAt(2, new KxPoint(x1, y0));
          dmpi.addPolyLine(&points, 0, 0, 0, kDisplay, symbol, false, nullptr);
          break;
        }
        case G::Arc:
          dmpi.addArc(x0, y0, xm, y1, x1, y0, 0, 0, 0, kDisplay, symbol, false, nullptr);
          break;
        case G::Text: {
          KxString text;
          text.format("T%d", static_cast<int>(g));
          dmpi.addText(text, 0, 0, 0, 0, x0, y0, 0.0, host(1.0), text.length(), 0, 0, kDisplay,
                       symbol, false, nullptr);
          break;
        }
        case G::Circle:
          // A circle is an arc swept from 0 to 360 degrees with equal radii.
          dmpi.addArc(xm, y0, host(0.5), host(0.5), 0.0, 360.0, 0, kDisplay, symbol, false,
                      nullptr);
          break;
        case G::Polygon: {
          // Polygon corners are TqPoint2D where the polyline uses KxPoint, and the first corner is
          // not repeated at the end.
          KxArrayOb points(true, false, false);
          points.setAt(0, new TqPoint2D(x0, y0));
          points.setAt(1, new TqPoint2D(xm, y1));
          points.setAt(2, new TqPoint2D(x1, y0));
          dmpi.addPolygon(&points, 0, 0, 0, kDisplay, symbol, false, nullptr);
          break;
        }
        case G::Dot:
        case G::Count:
          // Both corners are the same point, so a dot is a rectangle of no size.
          dmpi.addRect(xm, y0, xm, y0, 0, 0, 0, kDisplay, symbol, false, nullptr);
          break;
      }
    }
    if (symbol == nullptr) continue;
    symbol->getRevision()->setRevision(1);
    dmpi.addProperty("KTR_MENTOR_SYM_XLATE_X", KxString("0"), symbol, true);
    dmpi.addProperty("KTR_MENTOR_SYM_XLATE_Y", KxString("0"), symbol, true);
    KxStatus status;
    TqTransformVisitor move(&status, nullptr);
    // An identity matrix with no shift: the visit runs over the symbol without moving anything.
    move.setTransform(1, 0, 0, 1, 0, 0);
    symbol->accept(&move);
  }
  dmpi.setObjContext(TqLibDMPI::ContextCell, cell.c_str());
  dmpi.addPartElec(cell, nullptr, 0);
  dmpi.setObjContext(TqLibDMPI::ContextPart, cell.c_str());
  dmpi.addProperty("PART_NAME", cell, nullptr, true);
  int function = 0;
  for (const WorkloadGenerator::Symbol &s : c.symbols) {
    for (const WorkloadGenerator::Pin &p : s.pins) {
      KxListOb properties(true, false, false);
      // function counts symbols from 0 while PIN_GROUP counts from 1, so the second symbol has
      // function 1 and group 2. The port name below must be the one given to addSymbolPort.
      properties.add(new KxStringPair("PIN_GROUP", KxString::fromInt(function + 1).c_str()));
      dmpi.addPortMap(function, KxString(p.props[0].value.c_str()), KxString(p.number.c_str()), 1,
                      false, false, true, 0, &properties, nullptr, 0, nullptr);
    }
    ++function;
  }
  return ports;
}

long BareHost::walkCell(TqCell &cell) {
  KxStatus status;
  NullVisitor visitor(&status);
  cell.accept(&visitor);
  return cell.getSymbolCount();
}
