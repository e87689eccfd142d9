// InStr, InStrB, Replace and ReplaceAll.
//
// The first four steps of the search are shared: an empty text gives 0, an
// empty needle gives the start position unchanged (even outside the text),
// and a start before the text searches from its first byte.
#include <cstring>

#include "base/platform.h"
#include "text/bytesearch.h"
#include "text/chartables.h"
#include "text/textfunctions.h"
#include "text/textsearch.h"

using zv::STRING;

namespace {

const uint8_t* bytesOf(STRING s) { return zv::stringPView(s) + 1; }

// The 0-based offset at which the search begins on a double-byte page: the
// first character boundary at or after k, so that no match begins on a
// second byte.
int32_t boundaryAtOrAfter(const uint8_t* p, int32_t n, int32_t k) {
  const zv::CharacterTables& t = zv::characterTables();
  int32_t i = 0;
  while (i < k && i < n) i += zv::charSize(t, p, i, n);
  return i;
}

template <class Find>
int32_t inStr(int32_t start, STRING s, STRING find, Find&& search) {
  const int32_t n = zv::stringLength(s), m = zv::stringLength(find);
  if (!n) return 0;
  if (!m) return start;
  const int32_t k = start > 0 ? start - 1 : 0;
  if (k >= n || n - k < m) return 0;
  const int32_t r = search(bytesOf(s), n, bytesOf(find), m, k);
  return r < 0 ? 0 : r + 1;
}

int32_t searchIgnoringCase(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, int32_t k) {
  if (zv::characterTables().doubleByte) k = boundaryAtOrAfter(s, n, k);
  return zv::TextSearch(s, n, f, m, true).next(k);
}

// Builds s with the occurrences that search finds replaced, never more
// than count of them (the count of a first pass).  Sized in 64 bits, so that
// a result beyond what a string can hold is the out-of-memory stop rather
// than a short buffer written past its end.
STRING assemble(STRING s, const zv::TextSearch& search, int32_t m, STRING replacement, int32_t count) {
  const int32_t n = zv::stringLength(s), r = zv::stringLength(replacement);
  if (!count) return zv::stringLeft(s, n);
  const int64_t size = int64_t(n) + int64_t(count) * (int64_t(r) - m);
  if (size > INT32_MAX - 64) zv::sys::outOfMemory();
  if (size <= 0) return nullptr;
  STRING out = zv::stringMake(nullptr, int32_t(size));
  if (!out) return nullptr;
  uint8_t* o = zv::stringWritableByte(out, 0);
  const uint8_t* p = bytesOf(s);
  const uint8_t* q = bytesOf(replacement);
  int32_t from = 0;
  for (int32_t i = 0, at = search.next(0); i < count && at >= 0; i++) {
    std::memcpy(o, p + from, size_t(at - from));
    o += at - from;
    std::memcpy(o, q, size_t(r));
    o += r;
    from = at + m;
    at = search.next(search.after(at));
  }
  std::memcpy(o, p + from, size_t(n - from));
  return out;
}

}  // namespace

extern "C" {

int32_t StringInStr(int32_t start, STRING s, STRING find) { return inStr(start, s, find, searchIgnoringCase); }

int32_t StringInStrB(int32_t start, STRING s, STRING find) { return inStr(start, s, find, zv::findBytes); }

int32_t StringDBCSInStr(int32_t start, STRING s, STRING find) {
  if (!zv::characterTables().doubleByte) return StringInStr(start, s, find);
  const uint8_t* p = bytesOf(s);
  const int32_t n = zv::stringLength(s);
  if (!n) return 0;
  if (!zv::stringLength(find)) return start;
  const int32_t byteStart = start > 0 ? zv::charFirstByte(p, n, start) : start;
  const int32_t found = StringInStr(byteStart, s, find);
  if (found <= 0 || found > n) return found;
  return zv::charIndexAt(p, n, found);
}

// Both search from the input only, each search resuming after the previous
// occurrence, so text that came from the replacement is never searched.
STRING StringReplace(STRING s, STRING find, STRING replacement) {
  const int32_t n = zv::stringLength(s), m = zv::stringLength(find);
  if (!n || !m) return zv::stringLeft(s, n);
  const zv::TextSearch search(bytesOf(s), n, bytesOf(find), m, true);
  return assemble(s, search, m, replacement, search.next(0) >= 0 ? 1 : 0);
}

STRING StringReplaceAll(STRING s, STRING find, STRING replacement) {
  const int32_t n = zv::stringLength(s), m = zv::stringLength(find);
  if (!n || !m) return zv::stringLeft(s, n);
  const zv::TextSearch search(bytesOf(s), n, bytesOf(find), m, true);
  int32_t count = 0;
  for (int32_t at = search.next(0); at >= 0; at = search.next(search.after(at))) count++;
  return assemble(s, search, m, replacement, count);
}

}  // extern "C"
