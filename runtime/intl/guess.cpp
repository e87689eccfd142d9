// The Japanese encoding guesser: promises what guess.h says, needs nothing
// below it.  Every look-ahead is bounded by the end of the text, which
// matches no byte range.
//
// The byte rules look at a few bytes at a time and cannot tell EUC-JP from
// Shift_JIS in much ordinary EUC-JP text (kanji pairs read as Shift_JIS
// katakana and kanji).  A text they leave ambiguous is settled by its
// structure as a whole: if it forms valid text in only one of the two
// encodings, that one.
#include "intl/guess.h"

#include "intl/encodings.h"

namespace zv::intl {

namespace {

constexpr bool in(int c, int lo, int hi) { return c >= lo && c <= hi; }
constexpr bool isShiftJisOnlyLead(int c) { return in(c, 0x81, 0x8D) || in(c, 0x8F, 0x9F); }

// Whether the text reads as a sequence of Shift_JIS characters: ASCII,
// half-width katakana, or a lead (the user-defined leads included) and a
// trail.
bool readsAsShiftJis(const uint8_t* s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const int c = s[i];
    if (c < 0x80 || in(c, 0xA1, 0xDF)) continue;
    if (!(in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC)) || i + 1 >= n) return false;
    const int t = s[++i];
    if (!(in(t, 0x40, 0x7E) || in(t, 0x80, 0xFC))) return false;
  }
  return true;
}

// Whether the text reads as a sequence of EUC-JP characters: ASCII, a JIS X
// 0208 pair, half-width katakana after 0x8E, a JIS X 0212 pair after 0x8F.
bool readsAsEucJp(const uint8_t* s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const int c = s[i];
    if (c < 0x80) continue;
    if (c == 0x8F) {
      if (i + 2 >= n || !in(s[i + 1], 0xA1, 0xFE) || !in(s[i + 2], 0xA1, 0xFE)) return false;
      i += 2;
    } else if (c == 0x8E) {
      if (i + 1 >= n || !in(s[i + 1], 0xA1, 0xDF)) return false;
      i++;
    } else {
      if (!in(c, 0xA1, 0xFE) || i + 1 >= n || !in(s[i + 1], 0xA1, 0xFE)) return false;
      i++;
    }
  }
  return true;
}

}  // namespace

JapaneseGuess guessJapanese(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  // The byte at i, or -1 past the end.
  auto at = [&](size_t i) { return i < n ? int(s[i]) : -1; };
  auto v = JapaneseGuess::Undecided;
  size_t i = 0;
  while (i < n && (v == JapaneseGuess::Undecided || v == JapaneseGuess::Ambiguous)) {
    const int x = s[i++];
    if (x == 0x1B) {
      const int y = at(i++);
      if (y == '$') {
        const int z = at(i);
        if (z == 'B') {
          v = JapaneseGuess::Iso2022JpB;
        } else if (z == '@') {
          v = JapaneseGuess::Iso2022JpAt;
        }
      } else if (y == 'K') {
        v = JapaneseGuess::Iso2022JpK;
      }
    } else if (isShiftJisOnlyLead(x)) {
      v = JapaneseGuess::ShiftJis;
    } else if (x == 0x8E) {
      const int y = at(i++);
      if (in(y, 0x40, 0x7E) || in(y, 0x80, 0xA0) || in(y, 0xE0, 0xFC))
        v = JapaneseGuess::ShiftJis;
      else if (in(y, 0xA1, 0xDF))
        v = JapaneseGuess::Ambiguous;
    } else if (in(x, 0xA1, 0xDF)) {
      const int y = at(i++);
      if (in(y, 0xF0, 0xFE)) {
        v = JapaneseGuess::EucJp;
      } else if (in(y, 0xA1, 0xDF)) {
        v = JapaneseGuess::Ambiguous;
      } else if (in(y, 0xE0, 0xEF)) {
        v = JapaneseGuess::Ambiguous;
        while (i < n && s[i] >= 0x40 && v == JapaneseGuess::Ambiguous) {
          const int z = s[i++];
          if (isShiftJisOnlyLead(z))
            v = JapaneseGuess::ShiftJis;
          else if (in(z, 0xFD, 0xFE))
            v = JapaneseGuess::EucJp;
        }
      } else if (y <= 0x9F) {
        v = JapaneseGuess::ShiftJis;
      }
    } else if (in(x, 0xF0, 0xFE)) {
      v = JapaneseGuess::EucJp;
    } else if (in(x, 0xE0, 0xEF)) {
      const int y = at(i++);
      if (in(y, 0x40, 0x7E) || in(y, 0x80, 0xA0))
        v = JapaneseGuess::ShiftJis;
      else if (in(y, 0xFD, 0xFE))
        v = JapaneseGuess::EucJp;
      else if (in(y, 0xA1, 0xFC))
        v = JapaneseGuess::Ambiguous;
    }
  }
  if (v == JapaneseGuess::Ambiguous) {
    const bool sjis = readsAsShiftJis(s, n), euc = readsAsEucJp(s, n);
    if (sjis != euc) v = sjis ? JapaneseGuess::ShiftJis : JapaneseGuess::EucJp;
  }
  return v;
}

std::optional<uint32_t> guessJapaneseBase(std::string_view text) {
  switch (guessJapanese(text)) {
    case JapaneseGuess::Iso2022JpB:
    case JapaneseGuess::Iso2022JpAt:
    case JapaneseGuess::Iso2022JpK:
      return kBaseIso2022Jp;
    case JapaneseGuess::EucJp:
      return kBaseEucJp;
    case JapaneseGuess::ShiftJis:
      return kBaseShiftJis;
    default:
      return std::nullopt;
  }
}

}  // namespace zv::intl
