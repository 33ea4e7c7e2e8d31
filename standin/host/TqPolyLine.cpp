/*
 * Takes its point handling from TqPolygon and adds its own class identity and visitor call.
 */
#include "TqPolyLine.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqPolyLine::TqPolyLine() = default;

TqPolyLine::~TqPolyLine() = default;

ORVEX_CLASS_IDENTITY(TqPolyLine, TqPolygon)

KxStatus *TqPolyLine::accept(TqDbObjectVisitor *visitor) { return visitor->visitTqPolyLine(this); }
