// The language's text functions as entry-table services: Left, Right, Mid,
// Len, Asc, Chr, the casing functions, InStr, InStrB, Replace, ReplaceAll,
// CountFields, NthField, StrComp, the Trim family and the character-counting
// twins of the double-byte family.
//
// Arguments are borrowed and every STRING result carries one reference for
// the caller.  Positions are 1-based.  No function raises: positions and
// counts out of range give the empty string or 0.
#pragma once
#include <cstdint>

#include "text/string.h"

namespace zv {

// NthField remembers where its last walk ended for one string, holding a
// reference on it so that the string can neither change nor be replaced by
// another at the same address while remembered.  This gives the reference
// back (at shutdown and in tests that count references).
void forgetFieldPosition();

}  // namespace zv

extern "C" {
int32_t StringLen(zv::STRING s);
zv::STRING StringLeft(zv::STRING s, int32_t n);
zv::STRING StringRight(zv::STRING s, int32_t n);
zv::STRING StringMid2(zv::STRING s, int32_t start);
zv::STRING StringMid3(zv::STRING s, int32_t start, int32_t n);
int32_t StringAsc(zv::STRING s);
zv::STRING StringChr(int32_t code);
zv::STRING StringLCase(zv::STRING s);
zv::STRING StringUCase(zv::STRING s);
zv::STRING StringTitleCase(zv::STRING s);
int32_t StringInStr(int32_t start, zv::STRING s, zv::STRING find);
int32_t StringInStrB(int32_t start, zv::STRING s, zv::STRING find);
zv::STRING StringReplace(zv::STRING s, zv::STRING find, zv::STRING replacement);
zv::STRING StringReplaceAll(zv::STRING s, zv::STRING find, zv::STRING replacement);
int32_t StringCountFields(zv::STRING s, zv::STRING separator);
zv::STRING StringNthField(zv::STRING s, zv::STRING separator, int32_t n);
int32_t StringStrCompare(zv::STRING a, zv::STRING b, int32_t mode);
zv::STRING runLTrim(zv::STRING s);
zv::STRING runRTrim(zv::STRING s);
zv::STRING runTrim(zv::STRING s);

int32_t StringDBCSLen(zv::STRING s);
zv::STRING StringDBCSLeft(zv::STRING s, int32_t n);
zv::STRING StringDBCSRight(zv::STRING s, int32_t n);
zv::STRING StringDBCSMid2(zv::STRING s, int32_t start);
zv::STRING StringDBCSMid3(zv::STRING s, int32_t start, int32_t n);
int32_t StringDBCSAsc(zv::STRING s);
zv::STRING StringDBCSChr(int32_t code);
int32_t StringDBCSInStr(int32_t start, zv::STRING s, zv::STRING find);
}
