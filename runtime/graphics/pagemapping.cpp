/*
 * Computes a printed page's mapping from device metrics: window and page sizes are device dots
 * rescaled to the chosen resolution, while the viewport is the sheet's physical size in dots, kept
 * unchanged.
 */
#include "graphics/pagemapping.h"

#include <algorithm>

namespace zv {
namespace {

// Rescales dots as dots × resolution / dotsPerInch in 64 bits, truncating and clamping to
// 0..INT32_MAX; 4960 dots at 600 dpi in points gives 4960 × 72 / 600 = 595.
int32_t scaled(int32_t dots, int32_t resolution, int32_t dotsPerInch) {
  if (dotsPerInch <= 0) return dots;
  const int64_t v = int64_t(dots) * resolution / dotsPerInch;
  return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX));
}

}  // namespace

// A resolution of zero or below falls back to 72, so -5 behaves like points.
PageMapping pageMapping(const DeviceMetrics& d, int32_t horizontalResolution, int32_t verticalResolution) {
  const int32_t rx = horizontalResolution > 0 ? horizontalResolution : kPointsPerInch;
  const int32_t ry = verticalResolution > 0 ? verticalResolution : kPointsPerInch;
  return {scaled(d.physicalWidth, rx, d.dotsPerInchX), scaled(d.physicalHeight, ry, d.dotsPerInchY),
          d.physicalWidth, d.physicalHeight,
          scaled(d.printableWidth, rx, d.dotsPerInchX), scaled(d.printableHeight, ry, d.dotsPerInchY)};
}

}  // namespace zv
