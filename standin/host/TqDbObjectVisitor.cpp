/*
 * Supplies a default for each kind of visit in the data model: do nothing and return the visitor's
 * own status. A derived visitor overrides only the kinds it cares about, and objects reach these
 * methods through their accept. Objects with children have a start visit and an end visit around
 * them, while plain graphics have one visit. The results go back to accept, where containers such
 * as TqCell combine them with TqVisitResult.
 */
#include "TqDbObjectVisitor.h"

#include "TqClassIdentity.h"

// The status passed here is kept by the base class, and the defaults below answer with getStatus.
TqDbObjectVisitor::TqDbObjectVisitor(KxStatus *status, KxListString *names)
    : KxTreeNodeVisitor(status, names) {}

TqDbObjectVisitor::~TqDbObjectVisitor() = default;

ORVEX_CLASS_IDENTITY(TqDbObjectVisitor, KxTreeNodeVisitor)

KxStatus *TqDbObjectVisitor::visitStartTqLibrary(TqLibrary *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqLibrary(TqLibrary *) { return getStatus(); }
// TqCell::accept calls this before its symbols and parts and visitTqCell after them. Its result is
// only noted, so returning a failing status here does not skip the children.
KxStatus *TqDbObjectVisitor::visitStartTqCell(TqCell *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqCell(TqCell *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqSymbol(TqSymbol *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqSymbol(TqSymbol *) { return getStatus(); }
// The graphics from here to visitTqBitmap have no start visit, having no children to enclose.
KxStatus *TqDbObjectVisitor::visitTqLine2D(TqLine2D *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqArc(TqArc *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPolygon(TqPolygon *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPolyLine(TqPolyLine *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqRectangle(TqRectangle *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqCommentText(TqCommentText *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqBitmap(TqBitmap *) { return getStatus(); }
// From here on the visits come in pairs again. An override that opens something in the start visit
// can close it in the matching end visit.
KxStatus *TqDbObjectVisitor::visitStartTqPortReference(TqPortReference *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPortReference(TqPortReference *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqPortBundled(TqPortBundled *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPortBundled(TqPortBundled *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqPinShape(TqPinShape *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPinShape(TqPinShape *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqPartElectrical(TqPartElectrical *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPartElectrical(TqPartElectrical *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqFunction(TqFunction *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqFunction(TqFunction *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqPortMapReference(TqPortMapReference *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPortMapReference(TqPortMapReference *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqPortMapBundled(TqPortMapBundled *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqPortMapBundled(TqPortMapBundled *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitStartTqAlias(TqAlias *) { return getStatus(); }
KxStatus *TqDbObjectVisitor::visitTqAlias(TqAlias *) { return getStatus(); }
