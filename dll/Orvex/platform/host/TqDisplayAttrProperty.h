// How a property is shown on its symbol or port: text anchor, height, box, justification,
// rotation, color and visibility. Codes are KxType values (getTypeId(4) gives the code given).
#pragma once

#include "KxType.h"
#include "TqDomain.h"
#include "TqPoint2D.h"

class HOST_API TqDisplayAttrProperty : public KxObject {
 public:
  TqDisplayAttrProperty();
  TqDisplayAttrProperty(const TqDisplayAttrProperty &other) = default;
  TqDisplayAttrProperty &operator=(const TqDisplayAttrProperty &other) = default;
  ~TqDisplayAttrProperty() override;

  int getCharHeight() const { return charHeight; }
  void setCharHeight(int value) { charHeight = value; }
  const TqPoint2D *getLocation() const { return &location; }
  void setLocation(int x, int y) { location.set(x, y); }
  // The text box, corners in the order given.
  int getBoxX1() const { return box[0]; }
  int getBoxY1() const { return box[1]; }
  int getBoxX2() const { return box[2]; }
  int getBoxY2() const { return box[3]; }
  void setBox(int x1, int y1, int x2, int y2);
  const KxType *getJustification() const { return &justification; }
  const KxType *getRotation() const { return &rotation; }
  const KxType *getColor() const { return &color; }
  // Each code is given in domain; it is also the attribute's default id.
  void setJustification(int code, Domain domain);
  void setRotation(int code, Domain domain);
  void setColor(int code, Domain domain);
  bool isVisible() const { return visible; }
  void setVisible(bool value) { visible = value; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;

 private:
  int charHeight;
  TqPoint2D location;
  int box[4];
  KxType justification;
  KxType rotation;
  KxType color;
  bool visible;
};
