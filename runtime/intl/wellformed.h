// Whether a byte string is clean text of one Japanese encoding: only
// characters that every one of the three encodings can carry (ASCII without
// ESC, JIS X 0201 katakana, JIS X 0208).  Such text survives any trip
// between the encodings unchanged; the round-trip checks rest on this.
#pragma once
#include <string_view>

#include "intl/jis.h"

namespace zv::intl {

inline bool isCleanShiftJis(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size(); i++) {
    const uint8_t c = s[i];
    if (c == 0x1B) return false;
    if (c < 0x80 || isHalfWidthKatakana(c)) continue;
    if (!isShiftJisLead(c) || i + 1 >= text.size() || !isShiftJisTrail(s[i + 1])) return false;
    i++;
  }
  return true;
}

inline bool isCleanEucJp(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size(); i++) {
    const uint8_t c = s[i];
    if (c == 0x1B) return false;
    if (c < 0x80) continue;
    if (i + 1 >= text.size()) return false;
    if (c == 0x8E ? !isHalfWidthKatakana(s[i + 1]) : !(isEucByte(c) && isEucByte(s[i + 1]))) return false;
    i++;
  }
  return true;
}

}  // namespace zv::intl
