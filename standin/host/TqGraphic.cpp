/*
 * Holds the colour, line width and fill of a drawn item, and supplies the rounding and grid
 * snapping for coordinates. The grid size is one value shared by the whole process.
 */
#include "TqGraphic.h"

#include <climits>
#include <cmath>

#include "TqClassIdentity.h"

namespace {
// The host's drawing grid; a setting of the host session.
int hostGridSize = 25;

long long snap(long long value, long long grid) {
  const long long magnitude = value < 0 ? -value : value;
  // Works on the magnitude so that both signs snap alike: on a grid of 25, 37 gives 49 / 25 * 25 =
  // 25, 38 gives 50 and -38 gives -50.
  const long long snapped = (magnitude + grid / 2) / grid * grid;
  return value < 0 ? -snapped : snapped;
}

int clampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
}  // namespace

TqGraphic::TqGraphic() : filled(false) {}

TqGraphic::~TqGraphic() = default;

ORVEX_CLASS_IDENTITY(TqGraphic, TqDbObject)

void TqGraphic::setColor(int code, Domain domain) {
  color.setDefaultId(code);
  color.setTypeId(domain, code);
}

void TqGraphic::setLineWidth(int code, Domain domain) {
  lineWidth.setDefaultId(code);
  lineWidth.setTypeId(domain, code);
}

long TqGraphic::round(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // Converting a double beyond the range of long is undefined, so such values, infinities
  // included, are cut to the limits before the cast.
  if (rounded >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  if (rounded <= static_cast<double>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(rounded);
}

int TqGraphic::getGridSize() { return hostGridSize; }

bool TqGraphic::setGridSize(int size) {
  if (size <= 0) return false;
  hostGridSize = size;
  return true;
}

void TqGraphic::getClosestGridPoint(int &x, int &y, int grid) {
  // A grid of -1 stands for the host's own grid; any other grid below 1 leaves the point as it is.
  const int step = grid == -1 ? hostGridSize : grid;
  if (step <= 0) return;
  // Snapping can pass the int range: 2147483647 on a grid of 25 gives 2147483650, which is cut
  // back to INT_MAX.
  x = clampToInt(snap(x, step));
  y = clampToInt(snap(y, step));
}
