/*
 * Keeps its points as objects in a list that is made with the polygon and deleted with it.
 */
#include "TqPolygon.h"

#include "KxListOb.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqPoint2D.h"

TqPolygon::TqPolygon() : pointList(new KxListOb(true)) {}

TqPolygon::~TqPolygon() { delete pointList; }

ORVEX_CLASS_IDENTITY(TqPolygon, TqGraphic)

int TqPolygon::getPointCount() const { return pointList->size(); }

// The cast relies on the list holding nothing but TqPoint2D objects, which is what addPoint puts
// in.
TqPoint2D *TqPolygon::getPointAt(int index) const {
  return static_cast<TqPoint2D *>(pointList->at(index));
}

void TqPolygon::addPoint(int x, int y) { pointList->add(new TqPoint2D(x, y)); }

KxStatus *TqPolygon::accept(TqDbObjectVisitor *visitor) { return visitor->visitTqPolygon(this); }
