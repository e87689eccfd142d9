// The character tables of the text functions, built from the code page on
// first use, and the walk over characters of a double-byte page.
//
// The tables never change during a run (a change of the system's code page
// is not noticed).  On a double-byte page the upper map, lower map and blank
// flags stay unfilled: every function that would use them takes its
// double-byte path instead.
#pragma once
#include <cstdint>

namespace zv {

struct CharacterTables {
  uint8_t lead[256];   // 1 for a lead byte
  bool doubleByte;     // any lead byte exists
  uint8_t upper[256];  // single-byte pages only
  uint8_t lower[256];
  uint8_t blank[256];  // bit 0: space or blank class
};

const CharacterTables& characterTables();

// Builds the tables again from the code page (tests switch the host page).
void rebuildCharacterTables();

// Bytes of the character that starts at i of a text of n bytes: 2 for a lead
// byte, else 1; a lead byte at the end still starts a character, and this
// never steps past n.
inline int32_t charSize(const CharacterTables& t, const uint8_t* p, int32_t i, int32_t n) {
  return t.lead[p[i]] && i + 1 < n ? 2 : 1;
}

int32_t charCount(const uint8_t* p, int32_t n);

// 1-based byte positions of character k (k <= 0: 0); past the end, the
// first position after the last character.
int32_t charFirstByte(const uint8_t* p, int32_t n, int32_t k);
int32_t charLastByte(const uint8_t* p, int32_t n, int32_t k);

// The character index (1-based) of the character that starts at byte
// position pos (1-based).
int32_t charIndexAt(const uint8_t* p, int32_t n, int32_t pos);

}  // namespace zv
