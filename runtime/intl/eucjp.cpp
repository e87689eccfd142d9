// EUC-JP <-> Shift_JIS: the layer under the EUC-JP internal code page.
//
// Promises what japanese.h says; asks only for the JIS arithmetic of jis.h.
// EUC-JP carries JIS X 0208 as two bytes 0xA1 to 0xFE, JIS X 0201 katakana
// after single shift 2 (0x8E) and JIS X 0212 after single shift 3 (0x8F);
// Shift_JIS has no room for JIS X 0212, nor EUC-JP for Shift_JIS's leads
// 0xF0 to 0xFC, so those become the geta mark.
#include "intl/japanese.h"

#include "intl/bytesink.h"
#include "intl/jis.h"

namespace zv::intl {

namespace {
constexpr uint8_t kSingleShift2 = 0x8E;
constexpr uint8_t kSingleShift3 = 0x8F;
}  // namespace

void eucJpToShiftJis(std::string_view text, std::string& out) {
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  // No input byte yields more than one output byte, so n bytes of room do.
  ByteSink sink(out, n);
  uint8_t* p = sink.start();
  size_t i = 0;
  while (i < n) {
    const uint8_t c = in[i];
    if (c < 0x80) {
      *p++ = c;
      i++;
    } else if (isEucByte(c) && i + 1 < n && isEucByte(in[i + 1])) {
      const BytePair s = jisToShiftJis(uint8_t(c - 0x80), uint8_t(in[i + 1] - 0x80));
      *p++ = s.lead;
      *p++ = s.trail;
      i += 2;
    } else if (c == kSingleShift2 && i + 1 < n && isHalfWidthKatakana(in[i + 1])) {
      *p++ = in[i + 1];
      i += 2;
    } else if (c == kSingleShift3 && i + 2 < n && isEucByte(in[i + 1]) && isEucByte(in[i + 2])) {
      *p++ = kGetaShiftJis.lead;
      *p++ = kGetaShiftJis.trail;
      i += 3;
    } else {
      *p++ = c;
      i++;
    }
  }
  sink.finish(p);
}

void shiftJisToEucJp(std::string_view text, std::string& out) {
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  ByteSink sink(out, n + n / 4);
  uint8_t* p = sink.start();
  size_t i = 0;
  while (i < n) {
    p = sink.room(p, 2);
    const uint8_t c = in[i];
    if (c < 0x80) {
      *p++ = c;
      i++;
    } else if (isShiftJisLead(c) && i + 1 < n && isShiftJisTrail(in[i + 1])) {
      const BytePair j = shiftJisToJis(c, in[i + 1]);
      *p++ = uint8_t(j.lead + 0x80);
      *p++ = uint8_t(j.trail + 0x80);
      i += 2;
    } else if (isShiftJisExtendedLead(c) && i + 1 < n && isShiftJisTrail(in[i + 1])) {
      *p++ = uint8_t(kGetaJis.lead + 0x80);
      *p++ = uint8_t(kGetaJis.trail + 0x80);
      i += 2;
    } else if (isHalfWidthKatakana(c)) {
      *p++ = kSingleShift2;
      *p++ = c;
      i++;
    } else {
      *p++ = c;
      i++;
    }
  }
  sink.finish(p);
}

}  // namespace zv::intl
