// Colours: the language's 0x00RRGGBB integer, the device's 0x00BBGGRR
// reference, and the port's record of three 16-bit components.
//
// Every conversion is exact on the way out and loses only what 16 bits
// hold beyond 8 on the way back, so a colour set and read back through a
// port is the colour that was set.
#pragma once
#include <cstdint>

namespace zv {

struct ColorRecord {
  uint16_t red, green, blue;
};

constexpr uint32_t colorRefFromColor(int32_t color) {
  const uint32_t c = uint32_t(color);
  return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
}
constexpr int32_t colorFromColorRef(uint32_t ref) { return int32_t(colorRefFromColor(int32_t(ref))); }

constexpr ColorRecord colorRecord(int32_t color) {
  const uint32_t c = uint32_t(color);
  return {uint16_t(((c >> 16) & 0xFF) * 257), uint16_t(((c >> 8) & 0xFF) * 257), uint16_t((c & 0xFF) * 257)};
}
constexpr int32_t colorFromRecord(ColorRecord r) {
  return int32_t((r.green / 256) << 8 | (r.red / 256) << 16 | (r.blue >> 8));
}

}  // namespace zv
