// Test helper: the smallest executable that the packer accepts as a
// runtime, a PE file whose only section holds the locator resource.
#pragma once
#include <cstring>

#include "files.h"

namespace zv::sdk::test {

struct TestPe {
  Bytes bytes;
  uint32_t locator;  // file offset of the resource's 8 bytes
};

inline TestPe makeTestPe(const char* type = "ZEVURI", uint32_t id = 101, uint32_t size = 8) {
  Bytes b(0x400, 0);
  auto put16 = [&](size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  b[0] = 'M', b[1] = 'Z';
  put32(0x3C, 0x40);
  std::memcpy(&b[0x40], "PE\0\0", 4);
  put16(0x44, 0x014C);
  put16(0x46, 1);      // sections
  put16(0x54, 0xE0);   // optional header size
  const size_t opt = 0x58;
  put16(opt, 0x10B);
  put32(opt + 92, 16);             // data directories
  put32(opt + 96 + 16, 0x1000);    // resources: address
  put32(opt + 96 + 20, 0x70);      //            size
  const size_t sec = opt + 0xE0;
  std::memcpy(&b[sec], ".rsrc", 5);
  put32(sec + 8, 0x70);     // virtual size
  put32(sec + 12, 0x1000);  // virtual address
  put32(sec + 16, 0x200);   // raw size
  put32(sec + 20, 0x200);   // raw pointer
  const size_t r = 0x200;
  put16(r + 12, 1);  // root: one named entry
  put32(r + 16, 0x80000000u | 0x60);
  put32(r + 20, 0x80000000u | 0x18);
  put16(r + 0x18 + 14, 1);  // type: one id
  put32(r + 0x18 + 16, id);
  put32(r + 0x18 + 20, 0x80000000u | 0x30);
  put16(r + 0x30 + 14, 1);  // language
  put32(r + 0x30 + 16, 0x409);
  put32(r + 0x30 + 20, 0x48);
  put32(r + 0x48, 0x1000 + 0x58);  // data entry: address, size
  put32(r + 0x4C, size);
  std::memcpy(&b[r + 0x58], "PICK", 4);
  const size_t n = std::strlen(type);
  put16(r + 0x60, uint32_t(n));
  for (size_t i = 0; i < n; ++i) put16(r + 0x62 + 2 * i, uint8_t(type[i]));
  return TestPe{b, uint32_t(r + 0x58)};
}

}  // namespace zv::sdk::test
