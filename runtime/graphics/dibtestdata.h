// Small DIBs built byte by byte for the reader's tests and the fuzzer's
// seeds.
#pragma once
#include <cstdint>
#include <vector>

namespace zv::testdib {

inline void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

// A packed information header.
inline std::vector<uint8_t> header(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0,
                                   uint32_t colors = 0) {
  std::vector<uint8_t> v;
  put32(v, 40);
  put32(v, uint32_t(width));
  put32(v, uint32_t(height));
  put16(v, 1);
  put16(v, bits);
  put32(v, compression);
  for (int i = 0; i < 2; ++i) put32(v, 0);
  put32(v, 0);
  put32(v, colors);
  put32(v, 0);
  return v;
}

// 2 × 2, 24 bits, bottom-up: top row red, green; bottom row blue, white.
inline std::vector<uint8_t> rgb24() {
  std::vector<uint8_t> v = header(2, 2, 24);
  const uint8_t rows[] = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom: blue, white, padding
                          0, 0, 0xFF, 0, 0xFF, 0, 0, 0};        // top: red, green, padding
  v.insert(v.end(), rows, rows + sizeof rows);
  return v;
}

// 3 × 1, 4 bits with a two-colour palette, top-down.
inline std::vector<uint8_t> palette4() {
  std::vector<uint8_t> v = header(3, -1, 4, 0, 2);
  put32(v, 0x00112233);
  put32(v, 0x00AABBCC);
  const uint8_t row[] = {0x10, 0x10, 0, 0};
  v.insert(v.end(), row, row + sizeof row);
  return v;
}

// 1 × 1, 16 bits with 5-6-5 masks after the header.
inline std::vector<uint8_t> bitfields565() {
  std::vector<uint8_t> v = header(1, 1, 16, 3);
  put32(v, 0xF800);
  put32(v, 0x07E0);
  put32(v, 0x001F);
  put16(v, 0xF81F);  // full red and blue
  put16(v, 0);
  return v;
}

}  // namespace zv::testdib
