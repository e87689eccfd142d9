/*
 * Compares two byte runs with ASCII letters folded to upper case; negative lengths count as empty.
 * Example: "abc" against "ABD" gives -1.
 */
#include "text/localecompare.h"

namespace zv {

static inline uint8_t foldAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

int32_t compareCaseless(const uint8_t* a, int32_t na, const uint8_t* b, int32_t nb) {
  if (na < 0) na = 0;
  if (nb < 0) nb = 0;
  const int32_t common = na < nb ? na : nb;
  for (int32_t i = 0; i < common; i++) {
    const uint8_t x = foldAscii(a[i]), y = foldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return na < nb ? -1 : na > nb ? 1 : 0;
}

}  // namespace zv
