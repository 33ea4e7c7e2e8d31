// How a port is placed and labelled on its symbol: the hot spot where wires connect, the
// connection point, the name label (location, height, justification, rotation) and the port's box
// (the rectangle's corners) and color.
#pragma once

#include "TqPoint2D.h"
#include "TqRectangle.h"

class HOST_API TqDisplayAttrSymbolPort : public TqRectangle {
 public:
  TqDisplayAttrSymbolPort();
  ~TqDisplayAttrSymbolPort() override;

  const TqPoint2D *getHotSpot() const { return &hotSpot; }
  void setHotSpot(int x, int y) { hotSpot.set(x, y); }
  const TqPoint2D *getConnectPoint() const { return &connectPoint; }
  void setConnectPoint(int x, int y) { connectPoint.set(x, y); }
  int getNameLocX() const { return nameLocation.getX(); }
  int getNameLocY() const { return nameLocation.getY(); }
  void setNameLoc(int x, int y) { nameLocation.set(x, y); }
  // Height of the name label.
  int getHeight() const { return height; }
  void setHeight(int value) { height = value; }
  const KxType *getJustification() const { return &justification; }
  const KxType *getRotation() const { return &rotation; }
  void setJustification(int code, Domain domain);
  void setRotation(int code, Domain domain);
  bool isNameVisible() const { return nameVisible; }
  void setNameVisible(bool value) { nameVisible = value; }
  bool isNumberVisible() const { return numberVisible; }
  void setNumberVisible(bool value) { numberVisible = value; }
  bool isMirrored() const { return mirrored; }
  void setMirrored(bool value) { mirrored = value; }

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  TqPoint2D hotSpot;
  TqPoint2D connectPoint;
  TqPoint2D nameLocation;
  int height;
  KxType justification;
  KxType rotation;
  bool nameVisible;
  bool numberVisible;
  bool mirrored;
};
