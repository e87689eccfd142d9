// LCase, UCase, TitleCase, StrComp and the Trim family: the functions that
// ask the code page what a character is.
#include "text/chartables.h"
#include "text/codepage.h"
#include "text/textfunctions.h"

using zv::STRING;

namespace {

// Skips the length byte at the front of the Pascal view, so the pointer lands on the first text
// byte.
const uint8_t* bytesOf(STRING s) { return zv::stringPView(s) + 1; }

// Copies s and converts the copy in place over all n bytes. Empty input gives null rather than a
// new string. If stringMake returns null, that null is passed back unconverted.
template <void (*convert)(char*, int32_t)>
STRING converted(STRING s) {
  const int32_t n = zv::stringLength(s);
  if (!n) return nullptr;
  STRING out = zv::stringMake(bytesOf(s), n);
  if (out) convert(reinterpret_cast<char*>(zv::stringWritableByte(out, 0)), n);
  return out;
}

// Blank characters: on a single-byte page the blank flags (space or blank
// class); on a double-byte page the space class of the whole character.
bool blankAt(const uint8_t* p, int32_t i, int32_t size) {
  const zv::CharacterTables& t = zv::characterTables();
  // On a double-byte page the whole character is classed. A trail byte that equals a space
  // therefore never counts as blank, as with "\x81\x20".
  if (!t.doubleByte) return t.blank[p[i]] & 1;
  return zv::codePageCharClass(reinterpret_cast<const char*>(p + i), size) & zv::kClassSpace;
}

int32_t leadingBlanks(const uint8_t* p, int32_t n) {
  const zv::CharacterTables& t = zv::characterTables();
  int32_t i = 0;
  while (i < n) {
    // charSize is bounded by n, so a lead byte at the end is taken as one character and the walk
    // cannot step past the length.
    const int32_t size = zv::charSize(t, p, i, n);
    if (!blankAt(p, i, size)) break;
    i += size;
  }
  return i;
}

// The byte count up to the end of the last character that is not blank.
int32_t keptBeforeTrailingBlanks(const uint8_t* p, int32_t n) {
  const zv::CharacterTables& t = zv::characterTables();
  if (!t.doubleByte) {
    while (n > 0 && (t.blank[p[n - 1]] & 1)) n--;
    return n;
  }
  // A byte seen from the end may be a trail byte, so the walk goes forward and records the end of
  // each non-blank character. For example, "ab  " keeps 2.
  int32_t kept = 0;
  for (int32_t i = 0; i < n;) {
    const int32_t size = zv::charSize(t, p, i, n);
    i += size;
    if (!blankAt(p, i - size, size)) kept = i;
  }
  return kept;
}

}  // namespace

extern "C" {

STRING StringLCase(STRING s) { return converted<zv::codePageLower>(s); }
STRING StringUCase(STRING s) { return converted<zv::codePageUpper>(s); }

// Only blanks separate words; punctuation does not.
STRING StringTitleCase(STRING s) {
  const int32_t n = zv::stringLength(s);
  if (!n) return nullptr;
  STRING out = zv::stringMake(bytesOf(s), n);
  if (!out) return nullptr;
  char* p = reinterpret_cast<char*>(zv::stringWritableByte(out, 0));
  const zv::CharacterTables& t = zv::characterTables();
  bool wordStart = true;
  for (int32_t i = 0; i < n;) {
    // A lead byte in the last position makes i + size exceed n, so the loop stops and leaves it as
    // it is: "ab\x93" becomes "Ab\x93".
    const int32_t size = t.lead[uint8_t(p[i])] ? 2 : 1;
    if (i + size > n) break;
    const uint16_t kind = zv::codePageCharClass(p + i, size);
    // Only blank classes reset wordStart, so "ab cD" becomes "Ab Cd", while "x-y" becomes "X-y".
    if (kind & (zv::kClassSpace | zv::kClassBlank)) {
      wordStart = true;
    } else if (wordStart) {
      wordStart = false;
      if (!(kind & zv::kClassUpper)) zv::codePageUpper(p + i, size);
    } else if (kind & zv::kClassUpper) {
      zv::codePageLower(p + i, size);
    }
    i += size;
  }
  return out;
}

int32_t StringStrCompare(STRING a, STRING b, int32_t mode) {
  const int32_t na = zv::stringLength(a), nb = zv::stringLength(b);
  // Mode 0 compares raw bytes. The empty string sorts first, and a prefix sorts before the longer
  // string, so "ab" against "abc" gives -1.
  if (mode == 0) {
    if (!na) return nb ? -1 : 0;
    if (!nb) return 1;
    const uint8_t* x = bytesOf(a);
    const uint8_t* y = bytesOf(b);
    for (int32_t i = 0; i < na && i < nb; i++)
      if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return na < nb ? -1 : na > nb ? 1 : 0;
  }
  int32_t order;
  // Any other mode asks the code page. If codePageCompare reports failure, the strings count as
  // equal.
  if (!zv::codePageCompare(zv::stringCView(a), na, zv::stringCView(b), nb, &order)) return 0;
  return order;
}

STRING runLTrim(STRING s) {
  const int32_t n = zv::stringLength(s);
  return zv::stringFrom(s, leadingBlanks(bytesOf(s), n));
}

STRING runRTrim(STRING s) {
  const int32_t n = zv::stringLength(s);
  return zv::stringLeft(s, keptBeforeTrailingBlanks(bytesOf(s), n));
}

STRING runTrim(STRING s) {
  const int32_t n = zv::stringLength(s);
  const uint8_t* p = bytesOf(s);
  const int32_t from = leadingBlanks(p, n);
  // The trailing scan starts past the leading blanks. For an all-blank string, from is n and kept
  // is 0, so the result is empty.
  const int32_t kept = keptBeforeTrailingBlanks(p + from, n - from);
  return zv::stringMiddle(s, from, kept);
}

}  // extern "C"
