/*
 * Builds the character tables once, from the code page, and walks texts one character at a time
 * with them. Every function reaches the tables through characterTables, which fills them on its
 * first call; rebuildCharacterTables fills them again after the page changes. Counting and
 * position lookups all step with charSize, so a lead byte and its trail count as one character.
 */
#include "text/chartables.h"

#include "text/codepage.h"

namespace zv {

namespace {

CharacterTables tables;
bool built;

}  // namespace

void rebuildCharacterTables() {
  tables.doubleByte = false;
  // Lead bytes are all found first, because doubleByte decides in the next loop whether the case
  // maps and blank flags are filled at all.
  for (int c = 0; c < 256; c++) {
    tables.lead[c] = codePageIsLeadByte(uint8_t(c)) ? 1 : 0;
    if (tables.lead[c]) tables.doubleByte = true;
  }
  for (int c = 0; c < 256; c++) {
    char b = char(c);
    tables.upper[c] = tables.lower[c] = uint8_t(c);
    tables.blank[c] = 0;
    if (tables.doubleByte) continue;
    codePageUpper(&b, 1);
    tables.upper[c] = uint8_t(b);
    b = char(c);
    codePageLower(&b, 1);
    tables.lower[c] = uint8_t(b);
    b = char(c);
    tables.blank[c] = (codePageCharClass(&b, 1) & (kClassSpace | kClassBlank)) ? 1 : 0;
  }
  built = true;
}

const CharacterTables& characterTables() {
  if (!built) rebuildCharacterTables();
  return tables;
}

int32_t charCount(const uint8_t* p, int32_t n) {
  const CharacterTables& t = characterTables();
  int32_t count = 0;
  for (int32_t i = 0; i < n; i += charSize(t, p, i, n)) count++;
  return count;
}

int32_t charFirstByte(const uint8_t* p, int32_t n, int32_t k) {
  if (k <= 0) return 0;
  const CharacterTables& t = characterTables();
  int32_t i = 0;
  for (int32_t c = 1; c < k && i < n; c++) i += charSize(t, p, i, n);
  // Example: bytes lead, trail, 'x' (n = 3) and k = 2: one step of 2 gives i = 2, so the result is
  // 3; with k = 5 the walk stops at i = 3 and the result is 4.
  return i + 1;
}

int32_t charLastByte(const uint8_t* p, int32_t n, int32_t k) {
  if (k <= 0) return 0;
  const CharacterTables& t = characterTables();
  int32_t i = 0;
  for (int32_t c = 1; c < k && i < n; c++) i += charSize(t, p, i, n);
  if (i >= n) return n + 1;
  return i + charSize(t, p, i, n);
}

int32_t charIndexAt(const uint8_t* p, int32_t n, int32_t pos) {
  const CharacterTables& t = characterTables();
  int32_t count = 1;
  // Counts the characters that start before byte pos. With the same three bytes and pos = 3, one
  // step of 2 ends the walk and gives 2; any pos of 1 or less gives 1.
  for (int32_t i = 0; i < n && i + 1 < pos; i += charSize(t, p, i, n)) count++;
  return count;
}

}  // namespace zv
