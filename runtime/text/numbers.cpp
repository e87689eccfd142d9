/*
 * Implements the language's numeric runtime entries as C-linkage wrappers over a few helpers:
 * radix text, integer conversion through doubleToInt32, the maths functions, a seeded random
 * generator and colours. Colours are packed 0x00RRGGBB integers; unit-range components enter
 * through clampByte and leave through unitsOf. rnd keeps its state in randomSeed and seeds it from
 * the millisecond clock on its first call.
 */
#include "text/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/platform.h"
#include "text/numberparse.h"

namespace zv {

namespace {

// Scaling then truncating maps 1.0 to 255 and 0.5 to 127 (127.5 cut down); anything not above 0
// gives 0.
int32_t clampByte(double unit) {
  const double scaled = unit * 255.0;
  if (!(scaled > 0)) return 0;  // also NaN
  if (scaled >= 255) return 255;
  return int32_t(scaled);
}

// Digits are written from the right end of a 16-byte buffer, bits at a time; the do loop gives one
// '0' for zero, and the widest text, 11 octal digits, fits.
STRING digits(uint32_t value, unsigned bits) {
  char text[16];
  char* p = text + sizeof text;
  const uint32_t mask = (1u << bits) - 1;
  do {
    *--p = "0123456789ABCDEF"[value & mask];
    value >>= bits;
  } while (value);
  return stringMake(p, int32_t(text + sizeof text - p));
}

// Zero until rnd first runs, which makes nextRandom seed it.
int32_t randomSeed;

// A colour's components in 0 .. 1, and the largest and smallest of them.
struct Units {
  double r, g, b, max, min;
};
Units unitsOf(int32_t colour) {
  const double unit = 0.00392156862745098;  // 1/255
  Units u{((colour >> 16) & 0xFF) * unit, ((colour >> 8) & 0xFF) * unit, (colour & 0xFF) * unit, 0, 0};
  u.max = std::max({u.r, u.g, u.b});
  u.min = std::min({u.r, u.g, u.b});
  return u;
}

}  // namespace

int32_t unitColour(double red, double green, double blue) {
  return clampByte(red) << 16 | clampByte(green) << 8 | clampByte(blue);
}

double nextRandom(int32_t& seed, uint32_t milliseconds) {
  if (seed == 0) {
    seed = int32_t(milliseconds & 0x7FFFFFFF);
    if (seed == 0) seed = 1;
  }
  // Both products stay within 32 bits: 16807 times a remainder below 12773 is at most 214659004. A
  // non-positive result is lifted by 2147483647.
  seed = 16807 * (seed % 12773) - 2836 * (seed / 12773);
  if (seed <= 0) seed += 2147483647;
  // Only the low 20 bits of the seed are used, giving multiples of 1/1048576 in [0, 1).
  return double(seed & 0xFFFFF) / 1048576.0;
}

}  // namespace zv

using namespace zv;

extern "C" {

STRING RuntimeHex(int32_t value) { return digits(uint32_t(value), 4); }
STRING RuntimeOct(int32_t value) { return digits(uint32_t(value), 3); }
int32_t FPToInt(double x) { return doubleToInt32(x); }
int32_t SingleToInt(float x) { return doubleToInt32(x); }
double IntToFP(int32_t x) { return x; }
int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }
double RuntimeAbs(double x) { return std::fabs(x); }
double RuntimeCeil(double x) { return std::ceil(x); }
double RuntimeFloor(double x) { return std::floor(x); }
double RuntimeSqrt(double x) { return std::sqrt(x); }
double RuntimeExp(double x) { return std::exp(x); }
double RuntimeLog(double x) { return std::log(x); }
double RuntimeSin(double x) { return std::sin(x); }
double RuntimeCos(double x) { return std::cos(x); }
double RuntimeTan(double x) { return std::tan(x); }
double RuntimeASin(double x) { return std::asin(x); }
double RuntimeATan(double x) { return std::atan(x); }
// Uses acos(x) = 2*atan(sqrt((1-x)/(1+x))); at x = -1 the quotient is 2/0, which is infinity, so
// atan gives pi/2 and the result is pi.
double RuntimeACos(double x) {
  if (x < -1 || x > 1) return std::numeric_limits<double>::quiet_NaN();
  return 2 * std::atan(std::sqrt((1 - x) / (1 + x)));
}
double RuntimeATan2(double y, double x) { return std::atan2(y, x); }
double RuntimePow(double x, double y) { return std::pow(x, y); }
// Halves go upward: 2.5 gives 3, and -2.5 gives -2.
double RuntimeRound(double x) { return std::floor(x + 0.5); }
double RuntimeMax(double a, double b) { return a > b ? a : b; }
double RuntimeMin(double a, double b) { return a < b ? a : b; }
double rnd() { return nextRandom(randomSeed, sys::milliseconds()); }

int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue) {
  auto clamp = [](int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return clamp(red) << 16 | clamp(green) << 8 | clamp(blue);
}

// The hue is in turns: 6*h picks a sector and f the place within it. For h = 1/3 at full
// saturation, i = 2 and f = 0, so p = t = 0 and (p, v, t) is pure green.
int32_t RuntimeHSV(double h, double s, double v) {
  if (s == 0) return unitColour(v, v, v);
  if (h >= 1.0 || h < 0) h = 0;
  const double i = std::floor(6 * h), f = 6 * h - i;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (int(i)) {
    case 0: return unitColour(v, t, p);
    case 1: return unitColour(q, v, p);
    case 2: return unitColour(p, v, t);
    case 3: return unitColour(p, q, v);
    case 4: return unitColour(t, p, v);
    default: return unitColour(v, p, q);
  }
}

int32_t RuntimeCMY(double c, double m, double y) { return unitColour(1 - c, 1 - m, 1 - y); }

int32_t readColorRed(int32_t colour) { return colour >> 16; }
int32_t readColorGreen(int32_t colour) { return (colour >> 8) & 0xFF; }
int32_t readColorBlue(int32_t colour) { return colour & 0xFF; }
double readColorCyan(int32_t colour) { return (255 - ((colour >> 16) & 0xFF)) * (1.0 / 255); }
double readColorMagenta(int32_t colour) { return (255 - ((colour >> 8) & 0xFF)) * (1.0 / 255); }
double readColorYellow(int32_t colour) { return (255 - (colour & 0xFF)) * (1.0 / 255); }

double readColorValue(int32_t colour) { return unitsOf(colour).max; }

double readColorSaturation(int32_t colour) {
  const Units u = unitsOf(colour);
  return u.max == 0 ? 0 : (u.max - u.min) / u.max;
}

// The largest component selects the sector offset 0, 2 or 4; dividing by 6 gives turns, and a
// negative result is wrapped by adding 1.
double readColorHue(int32_t colour) {
  const Units u = unitsOf(colour);
  if (u.max == 0 || u.max == u.min) return 0;
  double h;
  if (u.r == u.max) h = (u.g - u.b) / (u.max - u.min);
  else if (u.g == u.max) h = (u.b - u.r) / (u.max - u.min) + 2;
  else h = (u.r - u.g) / (u.max - u.min) + 4;
  h /= 6;
  return h < 0 ? h + 1 : h;
}

int32_t RuntimeTicks() { return int32_t(sys::milliseconds() >> 4); }
double RuntimeMicroseconds() { return double(sys::milliseconds()) * 1000.0; }

}  // extern "C"
