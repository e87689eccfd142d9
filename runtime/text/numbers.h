// The language's numeric services that need no text: integer and
// floating-point conversions, bitwise operators, the mathematics functions,
// random numbers, colours and the clocks.  Str, Val and Format are apart.
#pragma once
#include <cstdint>

#include "text/string.h"

namespace zv {

// The colour of a unit-range (red, green, blue): each times 255, truncated,
// clamped to 0 .. 255, as 0x00RRGGBB.
int32_t unitColour(double red, double green, double blue);

// Rnd's generator with an explicit seed (0: not yet seeded), for tests.
double nextRandom(int32_t& seed, uint32_t milliseconds);

}  // namespace zv

extern "C" {
zv::STRING RuntimeHex(int32_t value);
zv::STRING RuntimeOct(int32_t value);
int32_t FPToInt(double x);
int32_t SingleToInt(float x);
double IntToFP(int32_t x);
int32_t BitwiseAnd(int32_t a, int32_t b);
int32_t BitwiseOr(int32_t a, int32_t b);
int32_t BitwiseXor(int32_t a, int32_t b);
double RuntimeAbs(double x);
double RuntimeCeil(double x);
double RuntimeFloor(double x);
double RuntimeSqrt(double x);
double RuntimeExp(double x);
double RuntimeLog(double x);
double RuntimeSin(double x);
double RuntimeCos(double x);
double RuntimeTan(double x);
double RuntimeASin(double x);
double RuntimeATan(double x);
double RuntimeACos(double x);
double RuntimeATan2(double y, double x);
double RuntimePow(double x, double y);
double RuntimeRound(double x);
double RuntimeMax(double a, double b);
double RuntimeMin(double a, double b);
double rnd();
int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue);
int32_t RuntimeHSV(double hue, double saturation, double value);
int32_t RuntimeCMY(double cyan, double magenta, double yellow);
int32_t readColorRed(int32_t colour);
int32_t readColorGreen(int32_t colour);
int32_t readColorBlue(int32_t colour);
double readColorCyan(int32_t colour);
double readColorMagenta(int32_t colour);
double readColorYellow(int32_t colour);
double readColorHue(int32_t colour);
double readColorSaturation(int32_t colour);
double readColorValue(int32_t colour);
int32_t RuntimeTicks();
double RuntimeMicroseconds();
}
