// A font of host texts, known by its name.
#pragma once

#include "KxString.h"

class HOST_API KxFont : public KxObject {
 public:
  explicit KxFont(const char *name = nullptr);
  KxFont(const KxFont &other);
  KxFont &operator=(const KxFont &other);
  ~KxFont() override;

  // Refers to the font's own field, so a later setName changes what the caller sees; copy the text
  // to keep the old name.
  const KxString &getName() const { return fontName; }
  void setName(const char *name) { fontName = name; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  bool isEqual(const KxObject *other) const override;
  KxObject *clone() const override;

 private:
  KxString fontName;
};
