// A fuzz target's input read as a script of bytes.  Past the end every byte
// reads as 0, so any input is a whole script and no step reads outside it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zv {

struct FuzzScript {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (!n) return 0;
    n--;
    return *p++;
  }
};

}  // namespace zv
