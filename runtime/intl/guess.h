// Guessing which Japanese encoding a byte string is in.
//
// The text is read from the front until a byte pattern settles the question:
// an ISO-2022-JP kanji escape, a byte that only Shift_JIS uses as a lead, or
// one that only EUC-JP uses; failing that, by which of the two the whole
// text reads as.  Text that never settles it (ASCII only, or bytes that
// read equally well as EUC-JP and as Shift_JIS, such as EUC-JP kanji that
// are also pairs of Shift_JIS katakana) has no guess.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zv::intl {

enum class JapaneseGuess : int {
  Iso2022JpB = 1,     // ESC "$B"
  Iso2022JpAt = 2,    // ESC "$@"
  Iso2022JpK = 3,     // ESC "K"
  EucJp = 4,
  ShiftJis = 5,
  Ambiguous = 6,      // EUC-JP or Shift_JIS, so far
  Undecided = 7,
};

JapaneseGuess guessJapanese(std::string_view text);

// The text-encoding base of the guess (0x820 ISO-2022-JP, 0x920 EUC-JP,
// 0xA01 Shift_JIS), or none when the text does not settle it.
std::optional<uint32_t> guessJapaneseBase(std::string_view text);

}  // namespace zv::intl
