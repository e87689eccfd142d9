#include "graphics/fonts.h"

namespace zv {

// The host build has no window system: fonts are tokens that count.
NativeFonts& platformFonts() {
  struct Tokens : NativeFonts {
    void* create(const FontRequest&) override { return reinterpret_cast<void*>(++made); }
    void destroy(void*) override {}
    uintptr_t made = 0;
  };
  static Tokens tokens;
  return tokens;
}

}  // namespace zv
