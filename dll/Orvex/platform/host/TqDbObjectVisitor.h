// Base of the visitors over the host data model. Each object's accept calls the start visit of its
// class, visits its children, then calls the end visit. Every visit returns a status; the defaults
// do nothing and return the visitor's status.
#pragma once

#include "KxTreeNodeVisitor.h"

class KxListString;
class TqAlias;
class TqArc;
class TqBitmap;
class TqCell;
class TqCommentText;
class TqDisplayAttrSymbolPort;
class TqFunction;
class TqLibrary;
class TqLine2D;
class TqPartElectrical;
class TqPinShape;
class TqPolyLine;
class TqPolygon;
class TqPortBundled;
class TqPortMapBundled;
class TqPortMapReference;
class TqPortReference;
class TqRectangle;
class TqSymbol;

class HOST_API TqDbObjectVisitor : public KxTreeNodeVisitor {
 public:
  // status and names are borrowed; names are what the visitor's owner passes along (the data
  // model does not read them). Either may be null.
  explicit TqDbObjectVisitor(KxStatus *status, KxListString *names = nullptr);
  ~TqDbObjectVisitor() override;

  virtual KxStatus *visitStartTqLibrary(TqLibrary *library);
  virtual KxStatus *visitTqLibrary(TqLibrary *library);
  virtual KxStatus *visitStartTqCell(TqCell *cell);
  virtual KxStatus *visitTqCell(TqCell *cell);
  virtual KxStatus *visitStartTqSymbol(TqSymbol *symbol);
  virtual KxStatus *visitTqSymbol(TqSymbol *symbol);
  virtual KxStatus *visitTqLine2D(TqLine2D *line);
  virtual KxStatus *visitTqArc(TqArc *arc);
  virtual KxStatus *visitTqPolygon(TqPolygon *polygon);
  virtual KxStatus *visitTqPolyLine(TqPolyLine *polyLine);
  virtual KxStatus *visitTqRectangle(TqRectangle *rectangle);
  virtual KxStatus *visitTqCommentText(TqCommentText *text);
  virtual KxStatus *visitTqBitmap(TqBitmap *bitmap);
  virtual KxStatus *visitStartTqPortReference(TqPortReference *port);
  virtual KxStatus *visitTqPortReference(TqPortReference *port);
  virtual KxStatus *visitStartTqPortBundled(TqPortBundled *port);
  virtual KxStatus *visitTqPortBundled(TqPortBundled *port);
  virtual KxStatus *visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *attr);
  virtual KxStatus *visitTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *attr);
  virtual KxStatus *visitStartTqPinShape(TqPinShape *shape);
  virtual KxStatus *visitTqPinShape(TqPinShape *shape);
  virtual KxStatus *visitStartTqPartElectrical(TqPartElectrical *part);
  virtual KxStatus *visitTqPartElectrical(TqPartElectrical *part);
  virtual KxStatus *visitStartTqFunction(TqFunction *function);
  virtual KxStatus *visitTqFunction(TqFunction *function);
  virtual KxStatus *visitStartTqPortMapReference(TqPortMapReference *portMap);
  virtual KxStatus *visitTqPortMapReference(TqPortMapReference *portMap);
  virtual KxStatus *visitStartTqPortMapBundled(TqPortMapBundled *portMap);
  virtual KxStatus *visitTqPortMapBundled(TqPortMapBundled *portMap);
  virtual KxStatus *visitStartTqAlias(TqAlias *alias);
  virtual KxStatus *visitTqAlias(TqAlias *alias);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
};
