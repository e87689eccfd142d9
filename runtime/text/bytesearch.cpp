#include "text/bytesearch.h"

#include <cstring>

#include "text/chartables.h"

namespace zv {

namespace {

// The first i in from .. to (inclusive) with s[i] == byte, or -1.  Four bytes
// a step: the spans between separators are short, where a library call's
// set-up costs as much as the scan itself.
int32_t findByte(const uint8_t* s, int32_t from, int32_t to, uint8_t byte) {
  const uint32_t pattern = 0x01010101u * byte;
  int32_t i = from;
  for (; i + 3 <= to; i += 4) {
    uint32_t word;
    std::memcpy(&word, s + i, 4);
    const uint32_t x = word ^ pattern;
    if ((x - 0x01010101u) & ~x & 0x80808080u) break;  // some byte of x is zero
  }
  for (; i <= to; i++)
    if (s[i] == byte) return i;
  return -1;
}

}  // namespace

int32_t findBytesPlain(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k) {
  if (m <= 0) return k <= n ? k : -1;
  const int32_t last = n - m;  // the last candidate
  for (int32_t i = k; i <= last; i++) {
    i = findByte(s, i, last, f[0]);
    if (i < 0) return -1;
    if (std::memcmp(s + i + 1, f + 1, size_t(m - 1)) == 0) return i;
  }
  return -1;
}

// Boyer-Moore over the text from k.  The good-suffix shifts come from the
// suffix lengths of the needle; where no other occurrence of the matched
// suffix exists, the longest prefix of the needle that is also a suffix of
// it decides the shift.  Leaving that prefix out gives shifts that jump over
// real matches.
int32_t findBytesFast(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k) {
  if (m < 2 || m > kFastSearchMaxNeedle) return findBytesPlain(s, n, f, m, k);
  int32_t bad[256];
  int32_t suff[kFastSearchMaxNeedle];
  int32_t good[kFastSearchMaxNeedle];
  for (int32_t& b : bad) b = m;
  for (int32_t i = 0; i < m - 1; i++) bad[f[i]] = m - 1 - i;

  suff[m - 1] = m;
  int32_t g = m - 1, h = m - 1;
  for (int32_t i = m - 2; i >= 0; i--) {
    if (i > g && suff[i + m - 1 - h] < i - g) {
      suff[i] = suff[i + m - 1 - h];
    } else {
      if (i < g) g = i;
      h = i;
      while (g >= 0 && f[g] == f[g + m - 1 - h]) g--;
      suff[i] = h - g;
    }
  }
  for (int32_t i = 0; i < m; i++) good[i] = m;
  for (int32_t i = m - 1, j = 0; i >= 0; i--) {
    if (suff[i] != i + 1) continue;
    for (; j < m - 1 - i; j++)
      if (good[j] == m) good[j] = m - 1 - i;
  }
  for (int32_t i = 0; i <= m - 2; i++) good[m - 1 - suff[i]] = m - 1 - i;

  for (int32_t j = k; j <= n - m;) {
    int32_t i = m - 1;
    while (i >= 0 && f[i] == s[i + j]) i--;
    if (i < 0) return j;
    const int32_t byBad = bad[s[i + j]] - m + 1 + i;
    j += good[i] > byBad ? good[i] : byBad;
  }
  return -1;
}

int32_t findBytes(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k) {
  if (m >= kFastSearchMinNeedle && m <= kFastSearchMaxNeedle && n - m - k >= kFastSearchMinCandidates)
    return findBytesFast(s, n, f, m, k);
  return findBytesPlain(s, n, f, m, k);
}

int32_t findBytesFolded(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k,
                        const uint8_t* fold) {
  if (m <= 0) return k <= n ? k : -1;
  const uint8_t first = fold[f[0]];
  for (int32_t i = k; i <= n - m; i++) {
    if (fold[s[i]] != first) continue;
    int32_t j = 1;
    while (j < m && fold[s[i + j]] == fold[f[j]]) j++;
    if (j == m) return i;
  }
  return -1;
}

int32_t findCharacters(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k) {
  if (m <= 0) return k <= n ? k : -1;
  const CharacterTables& t = characterTables();
  for (int32_t i = k; i <= n - m; i += charSize(t, s, i, n)) {
    if (s[i] == f[0] && std::memcmp(s + i + 1, f + 1, size_t(m - 1)) == 0) return i;
  }
  return -1;
}

}  // namespace zv
