// A list of texts: a KxListOb that owns KxString elements.
#pragma once

#include "KxListOb.h"
#include "KxString.h"

class HOST_API KxListString : public KxListOb {
 public:
  KxListString();
  ~KxListString() override;

  // Appends a copy of text; returns its index.
  int addString(const char *text);
  // The text at index, or null out of range or when the element is no KxString.
  KxString *getString(int index) const;
  // Index of the first element with exactly this text, or -1.
  int findString(const char *text) const;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;
};
