// The line style of a host graphic: a KxType whose default id is the style code.
#pragma once

#include "KxType.h"

class HOST_API KxLineStyle : public KxType {
 public:
  explicit KxLineStyle(int style = 0) : KxType(style) {}
  ~KxLineStyle() override;

  int getStyle() const { return getDefaultId(); }
  void setStyle(int style) { setDefaultId(style); }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;
};
