// Len, Left, Right, Mid, Asc and Chr, in bytes and, on a double-byte page,
// in characters.  The character forms turn character positions into byte
// positions and hand over to the byte forms, so both share one set of
// clamping rules (those of the string layer).
#include "text/chartables.h"
#include "text/textfunctions.h"

using zv::STRING;

namespace {

const uint8_t* bytesOf(STRING s) { return zv::stringPView(s) + 1; }

bool doubleByte() { return zv::characterTables().doubleByte; }

}  // namespace

extern "C" {

int32_t StringLen(STRING s) { return zv::stringLength(s); }
STRING StringLeft(STRING s, int32_t n) { return zv::stringLeft(s, n); }
STRING StringRight(STRING s, int32_t n) { return zv::stringRight(s, n); }
STRING StringMid2(STRING s, int32_t start) { return zv::stringFrom(s, start <= 1 ? 0 : start - 1); }

STRING StringMid3(STRING s, int32_t start, int32_t n) {
  return zv::stringMiddle(s, start == INT32_MIN ? INT32_MIN : start - 1, n);
}

int32_t StringAsc(STRING s) { return zv::stringLength(s) ? bytesOf(s)[0] : 0; }

STRING StringChr(int32_t code) {
  const uint8_t byte = uint8_t(code);
  return zv::stringMake(&byte, 1);
}

int32_t StringDBCSLen(STRING s) {
  if (!doubleByte()) return StringLen(s);
  return zv::charCount(bytesOf(s), zv::stringLength(s));
}

STRING StringDBCSLeft(STRING s, int32_t n) {
  if (!doubleByte()) return StringLeft(s, n);
  return zv::stringLeft(s, zv::charLastByte(bytesOf(s), zv::stringLength(s), n));
}

STRING StringDBCSRight(STRING s, int32_t n) {
  if (!doubleByte()) return StringRight(s, n);
  const int32_t len = zv::stringLength(s);
  const int32_t count = zv::charCount(bytesOf(s), len);
  if (n >= count) return zv::stringLeft(s, len);
  if (n <= 0) return nullptr;
  return zv::stringRight(s, len - zv::charFirstByte(bytesOf(s), len, count - n + 1) + 1);
}

STRING StringDBCSMid2(STRING s, int32_t start) {
  if (!doubleByte()) return StringMid2(s, start);
  return StringMid2(s, zv::charFirstByte(bytesOf(s), zv::stringLength(s), start));
}

STRING StringDBCSMid3(STRING s, int32_t start, int32_t n) {
  if (!doubleByte()) return StringMid3(s, start, n);
  if (n <= 0) return nullptr;
  const int32_t len = zv::stringLength(s);
  if (start < 1) {
    // Characters before the first count against n, as in the byte form.
    const int64_t rest = int64_t(n) + start - 1;
    if (rest <= 0) return nullptr;
    n = int32_t(rest);
    start = 1;
  }
  const int32_t a = zv::charFirstByte(bytesOf(s), len, start);
  const int64_t lastChar = int64_t(start) + n - 1;
  const int32_t b = zv::charLastByte(bytesOf(s), len, lastChar > INT32_MAX ? INT32_MAX : int32_t(lastChar));
  return StringMid3(s, a, b - a + 1);
}

int32_t StringDBCSAsc(STRING s) {
  if (!doubleByte()) return StringAsc(s);
  const int32_t len = zv::stringLength(s);
  if (!len) return 0;
  const uint8_t* p = bytesOf(s);
  if (len >= 2 && zv::characterTables().lead[p[0]]) return p[0] * 256 + p[1];
  return p[0];
}

STRING StringDBCSChr(int32_t code) {
  if (!doubleByte() || code <= 255) return StringChr(code);
  const uint8_t bytes[2] = {uint8_t(code >> 8), uint8_t(code)};
  return zv::stringMake(bytes, 2);
}

}  // extern "C"
