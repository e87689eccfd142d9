// ISO-2022-JP <-> Shift_JIS: the layer under the ISO-2022-JP internal code
// page.
//
// Promises what japanese.h says; asks only for the JIS arithmetic of jis.h.
// Reading accepts the designations in use: ESC "(B", "(H", "(J" (ASCII or
// Roman), ESC "(I" (katakana), ESC "$@", "$B" and the other two-byte sets
// (kanji), ESC "K" (kanji, an old terminal form); JIS X 0212 (ESC "$(D")
// has no Shift_JIS counterpart, so its characters become the geta mark.  A
// line break ends kanji and katakana mode.
#include "intl/japanese.h"

#include "intl/bytesink.h"
#include "intl/jis.h"

namespace zv::intl {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;

enum class Mode { Ascii, Kanji, Katakana, Supplementary };

// Reads the escape sequence at in[i] (an ESC) and returns the index after it.
// An escape sequence cut off by the end of the text selects ASCII mode.
size_t readEscape(const uint8_t* in, size_t n, size_t i, Mode& mode) {
  i++;
  mode = Mode::Ascii;
  if (i >= n) return i;
  const uint8_t x = in[i++];
  if (x == '(') {
    if (i < n && in[i++] == 'I') mode = Mode::Katakana;
  } else if (x == '$') {
    if (i >= n) return i;
    mode = Mode::Kanji;
    if (in[i++] == '(' && i < n && in[i++] == 'D') mode = Mode::Supplementary;
  } else if (x == 'K') {
    mode = Mode::Kanji;
  }
  return i;
}

}  // namespace

void iso2022JpToShiftJis(std::string_view text, std::string& out) {
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  // No input byte yields more than one output byte, so n bytes of room do.
  ByteSink sink(out, n);
  uint8_t* p = sink.start();
  Mode mode = Mode::Ascii;
  size_t i = 0;
  while (i < n) {
    const uint8_t c = in[i];
    if (c == kEsc) {
      i = readEscape(in, n, i, mode);
    } else if (mode == Mode::Ascii) {
      while (i < n && in[i] != kEsc) *p++ = in[i++];
    } else if (c == kCr || c == kLf) {
      mode = Mode::Ascii;
      *p++ = c;
      i++;
    } else if (mode == Mode::Katakana) {
      *p++ = c >= 0x21 && c <= 0x5F ? uint8_t(c + 0x80) : c;
      i++;
    } else if (isJisByte(c) && i + 1 < n && isJisByte(in[i + 1])) {
      const BytePair s = mode == Mode::Kanji ? jisToShiftJis(c, in[i + 1]) : kGetaShiftJis;
      *p++ = s.lead;
      *p++ = s.trail;
      i += 2;
    } else {
      *p++ = c;
      i++;
    }
  }
  sink.finish(p);
}

void shiftJisToIso2022Jp(std::string_view text, std::string& out) {
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  ByteSink sink(out, n + n / 4 + 8);
  uint8_t* p = sink.start();
  Mode mode = Mode::Ascii;
  auto enter = [&](Mode m) {
    if (mode == m) return;
    mode = m;
    *p++ = kEsc;
    *p++ = m == Mode::Kanji ? '$' : '(';
    *p++ = m == Mode::Kanji ? 'B' : m == Mode::Katakana ? 'I' : 'J';
  };
  size_t i = 0;
  while (i < n) {
    p = sink.room(p, 5);
    const uint8_t c = in[i];
    if (c < 0x80) {
      enter(Mode::Ascii);
      *p++ = c;
      i++;
    } else if ((isShiftJisLead(c) || isShiftJisExtendedLead(c)) && i + 1 < n && isShiftJisTrail(in[i + 1])) {
      const BytePair j = isShiftJisLead(c) ? shiftJisToJis(c, in[i + 1]) : kGetaJis;
      enter(Mode::Kanji);
      *p++ = j.lead;
      *p++ = j.trail;
      i += 2;
    } else if (isHalfWidthKatakana(c)) {
      enter(Mode::Katakana);
      *p++ = uint8_t(c - 0x80);
      i++;
    } else if (isShiftJisLead(c) || isShiftJisExtendedLead(c)) {
      *p++ = c;
      i++;
    } else {
      enter(Mode::Ascii);
      *p++ = c;
      i++;
    }
  }
  p = sink.room(p, 3);
  enter(Mode::Ascii);
  sink.finish(p);
}

}  // namespace zv::intl
