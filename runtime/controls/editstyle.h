// TextStyleData: the styled text of an edit field as bytes, one record per
// character in text order.
//
//   flags   1      kStyleBold, kStyleItalic, kStyleUnderline, kStyleHasFace,
//                  kStyleHasColor
//   face    1 + n  when kStyleHasFace: length byte, then the face name
//   colour  3      when kStyleHasColor: red, green, blue
//   size    1      the character height in pixels (twips / 15)
//
// A face is written only where it differs from the character before (the
// first character is compared with kStartFace); a colour only when it is
// not black.
//
// The layer knows bytes and character formats only: the text it describes
// sits behind a CharFormatSource or CharFormatSink (the rich-edit control,
// or a fake in tests).  Both directions work in runs of equal format, so the
// number of calls follows the style runs, not the characters.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/fonts.h"

namespace zv {

enum StyleFlag : uint8_t {
  kStyleBold = 0x01,
  kStyleItalic = 0x02,
  kStyleUnderline = 0x04,
  kStyleHasFace = 0x08,
  kStyleHasColor = 0x10,
};

constexpr char kStartFace[] = "MS Sans Serif";
constexpr int32_t kTwipsPerPixel = 15;

struct CharFormat {
  bool bold = false, italic = false, underline = false;
  char face[kFaceFieldSize] = {};
  uint8_t red = 0, green = 0, blue = 0;
  int32_t heightTwips = 0;
};
bool operator==(const CharFormat& a, const CharFormat& b);

// The formats of a text, read a range at a time.
class CharFormatSource {
 public:
  virtual ~CharFormatSource() = default;
  virtual int32_t length() = 0;
  // The format of characters [start, end) when they all share one; false
  // when they differ.
  virtual bool uniformFormat(int32_t start, int32_t end, CharFormat& format) = 0;
};

// Gives characters [start, end) one format.
class CharFormatSink {
 public:
  virtual ~CharFormatSink() = default;
  virtual void apply(int32_t start, int32_t end, const CharFormat& format) = 0;
};

std::string encodeStyleData(CharFormatSource& source);

// Applies the records of data to the first textLength characters.  Data
// shorter than the text, or ending inside a record, leaves the remaining
// characters as they are.  Returns how many characters were formatted.
int32_t decodeStyleData(const uint8_t* data, int32_t size, int32_t textLength, CharFormatSink& sink);

}  // namespace zv
