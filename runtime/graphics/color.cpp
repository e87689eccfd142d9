/*
 * Builds the language's 0x00RRGGBB colour integer from RGB bytes, HSV fractions or CMY fractions;
 * each path clamps its inputs and ends in rgbColor.
 */
#include "graphics/color.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// Out-of-range components are clamped, so 300 becomes 255 and -5 becomes 0.
int32_t byte(int32_t v) { return std::clamp(v, 0, 255); }
// A fraction 0..1 to a component, NaN as 0.
int32_t unit(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  // Rounds to the nearest step, so 0.5 gives 128.
  return int32_t(std::lround(v * 255));
}

}  // namespace

int32_t rgbColor(int32_t red, int32_t green, int32_t blue) { return byte(red) << 16 | byte(green) << 8 | byte(blue); }

int32_t hsvColor(double hue, double saturation, double value) {
  // Zero, negative or NaN saturation gives the grey of value.
  if (!(saturation > 0)) return rgbColor(unit(value), unit(value), unit(value));
  // Only the fractional part of the hue counts, so 1.25 and -0.75 both give 0.25. An infinite or
  // NaN hue gives red.
  double h = std::isfinite(hue) ? hue - std::floor(hue) : 0;
  h *= 6;
  // h can reach 6 when the fraction rounds to 1, as for a tiny negative hue; min keeps that case
  // in sector 5.
  const int sector = std::min(int(h), 5);
  const double f = h - sector;
  const double v = std::clamp(value, 0.0, 1.0), s = std::min(saturation, 1.0);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  // Example: hue 0.5 with saturation 1 and value 1 gives h 3, sector 3 and f 0, so r 0, g 1 and b
  // 1, which is 0x00FFFF.
  switch (sector) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  return rgbColor(unit(r), unit(g), unit(b));
}

int32_t cmyColor(double cyan, double magenta, double yellow) {
  return rgbColor(255 - unit(cyan), 255 - unit(magenta), 255 - unit(yellow));
}

}  // namespace zv

extern "C" int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue) { return zv::rgbColor(red, green, blue); }
extern "C" int32_t RuntimeHSV(double hue, double saturation, double value) {
  return zv::hsvColor(hue, saturation, value);
}
extern "C" int32_t RuntimeCMY(double cyan, double magenta, double yellow) {
  return zv::cmyColor(cyan, magenta, yellow);
}
