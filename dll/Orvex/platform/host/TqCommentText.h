// A free text drawn on a symbol: anchor, box, height, font, justification, rotation and color.
#pragma once

#include "KxFont.h"
#include "TqGraphic.h"
#include "TqPoint2D.h"

// Holds a text's placement and look as separate values: the inline setters each store one of them
// and adjust no other, so moving the anchor leaves the box where it was. Color comes from
// TqGraphic.
class HOST_API TqCommentText : public TqGraphic {
 public:
  explicit TqCommentText(const char *text);
  ~TqCommentText() override;

  // Points at the member itself, so it shows later setText calls and is valid only as long as this
  // object.
  const KxString *getText() const { return &text; }
  void setText(const char *value) { text = value; }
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
  const KxFont *getFont() const { return &font; }
  void setFont(const char *name) { font.setName(name); }
  const KxType *getJustification() const { return &justification; }
  const KxType *getRotation() const { return &rotation; }
  // Domain is a typedef of int, so swapped arguments compile without an error.
  void setJustification(int code, Domain domain);
  void setRotation(int code, Domain domain);
  bool isMirrored() const { return mirrored; }
  void setMirrored(bool value) { mirrored = value; }

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxString text;
  int charHeight;
  TqPoint2D location;
  // Order x1, y1, x2, y2; corners are not sorted, so x2 - x1 can be negative.
  int box[4];
  KxFont font;
  KxType justification;
  KxType rotation;
  bool mirrored;
};
