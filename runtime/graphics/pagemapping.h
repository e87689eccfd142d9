// How a printed page is mapped: one drawing unit is one dot at the chosen
// resolution (72 a inch, points, when nothing else is chosen), whatever the
// printer's own resolution.  Pure arithmetic on what the device reports,
// so that it is tested without a printer.
#pragma once
#include <cstdint>

namespace zv {

constexpr int32_t kPointsPerInch = 72;

// What the device reports, in its own dots.
struct DeviceMetrics {
  int32_t physicalWidth, physicalHeight;    // the whole sheet
  int32_t printableWidth, printableHeight;  // what it can print on
  int32_t dotsPerInchX, dotsPerInchY;
  int32_t printableLeft = 0, printableTop = 0;  // where the printable area starts on the sheet
};

struct PageMapping {
  // The window extent (drawing units) over the viewport extent (dots).
  int32_t windowWidth, windowHeight, viewportWidth, viewportHeight;
  // The printable area in drawing units: the Graphics' Width and Height.
  int32_t pageWidth, pageHeight;
};

// Resolutions of 0 or less mean points; a device reporting no resolution
// is taken as one dot a unit.
PageMapping pageMapping(const DeviceMetrics& device, int32_t horizontalResolution, int32_t verticalResolution);

}  // namespace zv
