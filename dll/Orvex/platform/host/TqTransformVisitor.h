// Moves every coordinate of what it visits by the affine map x' = a x + b y + tx,
// y' = c x + d y + ty (rounded to host units): graphics, ports (hot spot, connection point, name
// label, box), property display locations and boxes of symbols and ports, texts.
#pragma once

#include "TqDbObjectVisitor.h"

class TqDbObject;

class HOST_API TqTransformVisitor : public TqDbObjectVisitor {
 public:
  explicit TqTransformVisitor(KxStatus *status, KxListString *names = nullptr);
  ~TqTransformVisitor() override;

  // (1, 0, 0, 1, tx, ty) moves by (tx, ty); the identity until set.
  void setTransform(double a, double b, double c, double d, double tx, double ty);
  // The image of (x, y), rounded.
  void apply(int &x, int &y) const;

  KxStatus *visitStartTqSymbol(TqSymbol *symbol) override;
  KxStatus *visitTqLine2D(TqLine2D *line) override;
  KxStatus *visitTqArc(TqArc *arc) override;
  KxStatus *visitTqPolygon(TqPolygon *polygon) override;
  KxStatus *visitTqPolyLine(TqPolyLine *polyLine) override;
  KxStatus *visitTqRectangle(TqRectangle *rectangle) override;
  KxStatus *visitTqCommentText(TqCommentText *text) override;
  KxStatus *visitStartTqPortReference(TqPortReference *port) override;
  KxStatus *visitStartTqPortBundled(TqPortBundled *port) override;
  KxStatus *visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *attr) override;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  void moveProperties(TqDbObject *object);
  void movePort(TqDbObject *port);
  double m[6];
  // A move by whole units (the identity included) is done in integers; set by setTransform.
  bool wholeMove;
  long long moveX;
  long long moveY;
};
