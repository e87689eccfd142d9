// Font descriptions and the native fonts shared between text controls and
// drawing ports.
//
// Both describe their font by face, size and style; the classic face names
// that images carry are mapped to fonts this system has.  Native fonts are
// expensive and few descriptions differ, so one native font serves
// every description that matches it: acquiring adds a reference, the last
// release deletes the font.
//
// What a native font is belongs to NativeFonts, which the Win32 glue fills
// (CreateFontA, DeleteObject) and tests replace with a recording fake.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The face fields of the system's font and character-format structures
// hold 31 bytes and a terminator.
constexpr int32_t kFaceFieldSize = 32;

struct FontDescription {
  std::string face;
  bool bold = false, italic = false, underline = false;
  int16_t size = 0;  // pixels
};

// The face to ask the system for: the classic names mapped, others as given.
std::string_view mappedFace(std::string_view face);

// Copies face into a face field, cut to what the field holds.  Face names
// come from image strings, style data and files, and may be 255 bytes long.
void copyFaceName(char (&field)[kFaceFieldSize], std::string_view face);

// The character set of new fonts follows the system's script.
uint8_t charsetForScript(int32_t script);
void setFontScript(int32_t script);
int32_t fontScript();

// What CreateFontA is given for a description.
struct FontRequest {
  int32_t height = 0;  // negative: the character height in pixels
  int32_t weight = 400;
  bool italic = false, underline = false;
  uint8_t charset = 1;
  char face[kFaceFieldSize] = {};
};
FontRequest fontRequest(const FontDescription& d);

class NativeFonts {
 public:
  virtual ~NativeFonts() = default;
  virtual void* create(const FontRequest& request) = 0;
  virtual void destroy(void* font) = 0;
};
// Returns the previous one; null puts back the platform's own.
NativeFonts* setNativeFonts(NativeFonts* native);

// The shared native font for d, with one more reference; null when the
// system makes none.
void* acquireFont(const FontDescription& d);
// Gives back one reference to a font from acquireFont.  Null is ignored.
void releaseFont(void* font);
// How many native fonts are shared now (for tests and leak checks).
int32_t sharedFontCount();

}  // namespace zv
