/*
 * A port whose name may carry a range, split into a base name and two indices on construction and
 * again whenever nameChanged runs.
 */
#include "TqPortBundled.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqStrategyPort.h"

TqPortBundled::TqPortBundled(const char *name)
    : TqPort(name), baseName(new KxString()), firstIndex(0), lastIndex(0) {
  readRange();
}

// The indices are zeroed first because the parser leaves them alone when the name has no readable
// range, and those of the old name would stay.
void TqPortBundled::readRange() {
  firstIndex = 0;
  lastIndex = 0;
  TqStrategyPort::parsePortName(*getName(), *baseName, nullptr, &firstIndex, &lastIndex);
}

void TqPortBundled::nameChanged() { readRange(); }

TqPortBundled::~TqPortBundled() { delete baseName; }

ORVEX_CLASS_IDENTITY(TqPortBundled, TqPort)

const KxString *TqPortBundled::getBaseName() const { return baseName; }

// Counts both ends in either direction: <3..0> and <0..3> both give 4. The difference is taken in
// 64 bits since two int indices can lie further apart than an int holds.
int TqPortBundled::getWidth() const {
  const long long width = static_cast<long long>(lastIndex) - firstIndex;
  return static_cast<int>((width < 0 ? -width : width) + 1);
}

KxStatus *TqPortBundled::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqPortBundled(this));
  result.note(getDisplayAttr()->accept(visitor));
  result.note(visitor->visitTqPortBundled(this));
  return result.get();
}
