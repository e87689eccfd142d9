/*
 * Maps a key code to a Windows virtual key, or to kNoVirtualKey. Codes below 128 go through a
 * fixed table. Larger codes carry the virtual key plus one in their upper 16 bits.
 */
#include "system/keycodes.h"

namespace zv {
namespace {

// Indexed by classic code; 0 marks a code without a key.
constexpr uint8_t kClassicKeys[128] = {
    'A', 'S', 'D', 'F', 'H', 'G', 'Z', 'X', 'C', 'V',                         // 0-9
    0,                                                                        // 10
    'B', 'Q', 'W', 'E', 'R', 'Y', 'T',                                        // 11-17
    '1', '2', '3', '4', '6', '5',                                             // 18-23
    0xBB, '9', '7', 0xBD, '8', '0',                                           // 24-29
    0xDD, 'O', 'U', 0xDB, 'I', 'P',                                           // 30-35
    0x0D, 'L', 'J', 0xDE, 'K', 0xBA, 0xDC,                                    // 36-42
    0xBC, 0xBF, 'N', 'M', 0xBE,                                               // 43-47
    0x09, 0x20, 0xC0, 0x08,                                                   // 48-51
    0, 0x1B, 0,                                                               // 52-54
    0x5B, 0xA0, 0x14, 0xA4, 0xA2, 0xA1, 0xA5, 0xA3,                           // 55-62
    0, 0, 0x6E, 0, 0x6A, 0, 0x6B, 0, 0x90,                                    // 63-71
    0, 0, 0, 0x6F, 0x0D, 0, 0x6D, 0, 0,                                       // 72-80
    0xBB, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67,                     // 81-89
    0, 0x68, 0x69, 0, 0, 0,                                                   // 90-95
    0x74, 0x75, 0x76, 0x72, 0x77, 0x78,                                       // 96-101
    0, 0x7A, 0, 0x2C, 0, 0x91, 0, 0x79, 0, 0x7B, 0,                           // 102-112
    0x13, 0x2D, 0x24, 0x21, 0x2E, 0x73, 0x23, 0x71, 0x22, 0x70,               // 113-122
    0x25, 0x27, 0x28, 0x26,                                                   // 123-126
    0,                                                                        // 127
};

}  // namespace

int32_t virtualKeyForCode(uint32_t code) {
  // A table entry of 0 becomes kNoVirtualKey, so no code below 128 ever yields key 0.
  if (code < 128) return kClassicKeys[code] ? kClassicKeys[code] : kNoVirtualKey;
  // An upper half of 0 would make key -1 (and 1 key 0): neither names a key, and must never
  // reach a key-state table as an index.
  const uint32_t upper = code >> 16;
  // Only upper halves 2 through 256 pass, which gives keys 1 through 255. For example, 0x00420000
  // has an upper half of 0x42 and yields 0x41. Codes 128 through 0xFFFF have an upper half of 0
  // and are rejected here.
  if (upper < 2 || upper > 256) return kNoVirtualKey;
  return int32_t(upper - 1);
}

}  // namespace zv
