/*
 * Makes Windows platform fonts through CreateFontA and DeleteObject. The font script is taken from
 * the ANSI code page when platformFonts first constructs its static GdiFonts.
 */
#include <windows.h>

#include "graphics/fonts.h"

namespace zv {

namespace {

// The script whose character set new fonts ask for, from the ANSI code page.
int32_t scriptOfCodePage(UINT cp) {
  switch (cp) {
    // Code page 932 gives script 13, which charsetForScript turns into charset 128; unlisted pages
    // give 0 and so the default charset.
    case 932: return 13;
    case 950: return 21;
    case 1255: return 12;
    case 1256: return 14;
    case 1253: return 16;
    case 1254: return 19;
    case 874: return 24;
    case 1251: return 34;
    default: return 0;
  }
}

struct GdiFonts : NativeFonts {
  GdiFonts() { setFontScript(scriptOfCodePage(GetACP())); }
  void* create(const FontRequest& r) override {
    return CreateFontA(r.height, 0, 0, 0, r.weight, r.italic, r.underline, FALSE, r.charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, r.face);
  }
  void destroy(void* font) override { DeleteObject(static_cast<HFONT>(font)); }
};

}  // namespace

NativeFonts& platformFonts() {
  static GdiFonts gdi;
  return gdi;
}

}  // namespace zv
