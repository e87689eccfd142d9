// The JIS X 0208 code arithmetic that the Japanese byte converters share.
//
// A JIS X 0208 character is a row/cell pair (a, b), each 0x21 to 0x7E.
// EUC-JP writes it as (a + 0x80, b + 0x80); ISO-2022-JP writes it as is in
// kanji mode; Shift_JIS folds two rows into one lead byte (0x81 to 0x9F,
// 0xE0 to 0xEF) with the cell spread over the trail range, so the whole
// 94 x 94 grid maps one to one onto those leads.  JIS X 0201 katakana is
// 0xA1 to 0xDF in Shift_JIS, 0x8E then that byte in EUC-JP, and that byte
// less 0x80 after ESC "(I" in ISO-2022-JP.
//
// Characters that one side has and the other cannot name (Shift_JIS lead
// bytes 0xF0 to 0xFC, the user-defined and vendor area; JIS X 0212 in
// EUC-JP and ISO-2022-JP) become the geta mark, row 2 cell 14, which
// Japanese text uses for "a character that could not be shown": one
// two-byte mark for one character, so the text after it stays aligned.
#pragma once
#include <cstdint>

namespace zv::intl {

struct BytePair {
  uint8_t lead;
  uint8_t trail;
};

constexpr bool isJisByte(uint8_t c) { return c >= 0x21 && c <= 0x7E; }
constexpr bool isEucByte(uint8_t c) { return c >= 0xA1 && c <= 0xFE; }
constexpr bool isHalfWidthKatakana(uint8_t c) { return c >= 0xA1 && c <= 0xDF; }

// Leads of the JIS X 0208 grid in Shift_JIS.
constexpr bool isShiftJisLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
// Leads past the grid: user-defined characters and vendor extensions.
constexpr bool isShiftJisExtendedLead(uint8_t c) { return c >= 0xF0 && c <= 0xFC; }
// 0x7F is no trail: it would land on the same cell as 0x80.
constexpr bool isShiftJisTrail(uint8_t c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

constexpr BytePair jisToShiftJis(uint8_t a, uint8_t b) {
  uint8_t trail;
  if ((a & 1) == 0)
    trail = uint8_t(b + 0x7E);
  else if (b < 0x60)
    trail = uint8_t(b + 0x1F);
  else
    trail = uint8_t(b + 0x20);
  const uint8_t lead = uint8_t(((a + 1) >> 1) + (a <= 0x5E ? 0x70 : 0xB0));
  return {lead, trail};
}

// For a lead of isShiftJisLead and a trail of isShiftJisTrail.
constexpr BytePair shiftJisToJis(uint8_t a, uint8_t b) {
  const int low = b < 0x9F ? 1 : 0;
  const uint8_t lead = uint8_t(a < 0xA0 ? 2 * a - 0xE0 - low : 2 * a - 0x160 - low);
  uint8_t trail;
  if (b >= 0x9F)
    trail = uint8_t(b - 0x7E);
  else if (b >= 0x80)
    trail = uint8_t(b - 0x20);
  else
    trail = uint8_t(b - 0x1F);
  return {lead, trail};
}

// The geta mark in each encoding.
constexpr BytePair kGetaJis = {0x22, 0x2E};
constexpr BytePair kGetaShiftJis = {0x81, 0xAC};

}  // namespace zv::intl
