// Key codes as images pass them to Keyboard.AsyncKeyDown: codes 0 to 127 are
// the classic keyboard's virtual key codes, larger codes carry a Windows
// virtual key plus one in their upper 16 bits.
#pragma once
#include <cstdint>

namespace zv {

constexpr int32_t kNoVirtualKey = -1;

// The Windows virtual key that a key code names, or kNoVirtualKey for a code
// that names none (an unmapped classic code, an upper half of 0, or a key
// past the 256 the system knows).
int32_t virtualKeyForCode(uint32_t code);

}  // namespace zv
