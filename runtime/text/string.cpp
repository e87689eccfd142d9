/*
 * Implements the reference-counted byte strings: each string is one block from the memory service
 * holding the record followed by its buffer, laid out by allocateString and released by
 * stringUnlock with the same size. Constructors and joins build new records with a count of 1.
 * Substring and join calls return an argument itself, locked, when the whole of it is the result,
 * and copy through copyRun otherwise. stringWritableByte hands out writable bytes of an existing
 * text, replacing a shared or literal record with a private copy first. Count misuse and
 * out-of-range indexes are reported through failedAssertion at fixed sites, after which the call
 * carries on.
 */
#include "text/string.h"

#include <cstdio>
#include <cstring>

#include "base/assertion.h"
#include "base/memory.h"
#include "text/localecompare.h"

namespace zv {

namespace {

// Static empty forms handed out for null: a NUL text and a length-prefixed buffer of length 0.
// Callers must not write them.
const char kEmptyText[1] = {0};
const uint8_t kEmptyPString[2] = {0, 0};
// Target of every rejected write from stringWritableByte. It is reset to 0 before each use, so a
// caller reads 0 and its write changes no string.
uint8_t scratchByte;

// Skips the length byte: the text starts at buffer[1].
inline const uint8_t* textOf(STRING s) { return s->buffer + 1; }

// A copy of count bytes of a starting at offset; the caller has clamped them.
STRING copyRun(STRING a, int32_t offset, int32_t count) {
  // count must be above 0, since stringMake returns null for a count of 0 or less.
  return stringMake(textOf(a) + offset, count);
}

// Shares a by adding a reference; a null a stays null because stringLock ignores it.
STRING share(STRING a) {
  stringLock(a);
  return a;
}

// The tests and the fuzz hook match reports by these site numbers, so changing a number changes
// what they expect.
constexpr AssertionSite kLockOfFreedString = internalCheck("string", 24);
constexpr AssertionSite kUnlockOfFreedString = internalCheck("string", 34);
constexpr AssertionSite kByteOfEmptyString = internalCheck("string", 209);
constexpr AssertionSite kByteOutsideString = internalCheck("string", 199);

}  // namespace

const char* stringCView(STRING s) {
  return s ? reinterpret_cast<const char*>(textOf(s)) : kEmptyText;
}

const uint8_t* stringPView(STRING s) { return s ? s->buffer : kEmptyPString; }

void stringLock(STRING s) {
  if (!s) return;
  // A count of 0 means a record already freed or a literal unlocked once too often. After the
  // report the count is still raised.
  if (s->refCount == 0) failedAssertion(kLockOfFreedString);
  s->refCount++;
}

void stringUnlock(STRING s) {
  if (!s) return;
  if (s->refCount == 0) failedAssertion(kUnlockOfFreedString);
  // Only the call that takes the count to 0 goes on to free.
  if (--s->refCount != 0) return;
  // A literal's buffer lies in the image's data block: an unlock too many
  // must not hand it to the memory service.
  if (isLiteral(s)) return;
  // The size given back is the record plus its capacity. For a record from allocateString this
  // equals the size it asked for: sizeof(StringRecord) + n + 2.
  release(s, int32_t(sizeof(StringRecord)) + s->capacity);
}

// A record of n bytes whose text the caller writes.  The buffer follows the
// record in the same block: one allocation per string instead of two.
static STRING allocateString(int32_t n) {
  // The bound keeps sizeof(StringRecord) + n + 2 within int32_t. A nonpositive n gives null, which
  // is how every empty result is made.
  if (n <= 0 || n > INT32_MAX - 2 - int32_t(sizeof(StringRecord))) return nullptr;
  auto* s = static_cast<StringRecord*>(allocate(int32_t(sizeof(StringRecord)) + n + 2, true));
  if (!s) return nullptr;
  auto* buffer = reinterpret_cast<uint8_t*>(s + 1);
  s->refCount = 1;
  s->buffer = buffer;
  // isLiteral relies on capacity being n + 2 (length byte, text, NUL), because a literal's
  // capacity equals its length.
  s->capacity = n + 2;
  s->length = n;
  // The length byte saturates: for 300 bytes it is 255, and only the record's length says 300.
  buffer[0] = uint8_t(n < 256 ? n : 255);
  buffer[n + 1] = 0;
  return s;
}

STRING stringMake(const void* bytes, int32_t n) {
  STRING s = allocateString(n);
  if (!s) return nullptr;
  // Without bytes the text is zeroed here, so a caller that fills it later never reads leftover
  // memory.
  if (bytes)
    std::memcpy(s->buffer + 1, bytes, size_t(n));
  else
    std::memset(s->buffer + 1, 0, size_t(n));
  return s;
}

STRING stringFromText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  // Texts longer than INT32_MAX give null rather than a cut copy.
  return n > size_t(INT32_MAX) ? nullptr : stringMake(text, int32_t(n));
}

void stringAssign(STRING& variable, STRING value) {
  // Assigning a variable its own record leaves the count as it is.
  if (variable == value) return;
  stringLock(value);
  STRING old = variable;
  variable = value;
  stringUnlock(old);
}

STRING stringConcat(STRING a, STRING b) {
  // An empty operand returns the other, locked, with no allocation; two nulls give null.
  if (!b) return share(a);
  if (!a) return share(b);
  // The sum is taken in 64 bits so two long texts cannot wrap round; a total above INT32_MAX gives
  // null.
  const int64_t n = int64_t(a->length) + b->length;
  if (n > INT32_MAX) return nullptr;
  STRING s = allocateString(int32_t(n));
  if (!s) return nullptr;
  std::memcpy(s->buffer + 1, textOf(a), size_t(a->length));
  std::memcpy(s->buffer + 1 + a->length, textOf(b), size_t(b->length));
  return s;
}

void stringAppend(STRING& variable, STRING b) {
  if (!b) return;
  // The variable's old reference is dropped only after the join is built, so b may be the same
  // record as the variable.
  STRING joined = stringConcat(variable, b);
  stringUnlock(variable);
  variable = joined;
}

STRING stringAppendByte(STRING a, uint8_t c) {
  const int32_t n = stringLength(a);
  // Keeps n + 1 from overflowing.
  if (n == INT32_MAX) return nullptr;
  STRING s = allocateString(n + 1);
  if (!s) return nullptr;
  // A null a gives a one-byte string holding just c.
  if (a) std::memcpy(s->buffer + 1, textOf(a), size_t(n));
  s->buffer[n + 1] = c;
  return s;
}

STRING stringLeft(STRING a, int32_t n) {
  const int32_t len = stringLength(a);
  // This branch covers both the whole text and a null a. For example, "abcdef" with n = 7 returns
  // a itself with a count of 2.
  if (n >= len) return share(a);
  return n > 0 ? copyRun(a, 0, n) : nullptr;
}

STRING stringRight(STRING a, int32_t n) {
  const int32_t len = stringLength(a);
  if (n >= len) return share(a);
  // The last n bytes start at len - n: "abcdef" with n = 2 copies from offset 4, giving "ef".
  return n > 0 ? copyRun(a, len - n, n) : nullptr;
}

STRING stringFrom(STRING a, int32_t k) {
  const int32_t len = stringLength(a);
  // A negative k counts as 0, so the whole text is shared.
  if (k < 0) k = 0;
  if (k >= len) return nullptr;
  if (k == 0) return share(a);
  return copyRun(a, k, len - k);
}

STRING stringMiddle(STRING a, int32_t k, int32_t n) {
  const int32_t len = stringLength(a);
  // The values are widened to 64 bits so that k = INT32_MIN with n = INT32_MIN can be summed
  // without overflow.
  int64_t start = k, count = n;
  if (start < 0) {
    // Bytes before the start are taken out of the count: k = -2, n = 5 on "abcdef" gives start 0,
    // count 3, "abc".
    count += start;
    start = 0;
  }
  if (start >= len || count <= 0) return nullptr;
  if (start == 0 && count >= len) return share(a);
  // The count is clamped to what is left: k = 4, n = 99 on "abcdef" copies 2 bytes, "ef".
  if (count > len - start) count = len - start;
  return copyRun(a, int32_t(start), int32_t(count));
}

uint8_t* stringWritableByte(STRING& variable, int32_t index) {
  if (!variable) {
    // Index 0 of the empty string is allowed without a report, but it still yields the scratch
    // byte.
    if (index != 0) failedAssertion(kByteOfEmptyString);
    scratchByte = 0;
    return &scratchByte;
  }
  if (index < 0 || index >= variable->length) {
    failedAssertion(kByteOutsideString);
    scratchByte = 0;
    return &scratchByte;
  }
  // A literal is copied even at a count of 1, because its buffer lies in the image's data block.
  if (variable->refCount != 1 || isLiteral(variable)) {
    STRING copy = copyRun(variable, 0, variable->length);
    // If the copy cannot be made, the variable keeps its record and the write goes to scratch.
    if (!copy) {
      scratchByte = 0;
      return &scratchByte;
    }
    stringUnlock(variable);
    variable = copy;
  }
  return variable->buffer + 1 + index;
}

int32_t stringCompareText(STRING a, const char* text) {
  // strcmp compares bytes as unsigned char, so bytes above 127 sort after ASCII; both texts end at
  // their first NUL.
  const int c = std::strcmp(stringCView(a), text ? text : kEmptyText);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int32_t stringCompare(STRING a, STRING b) {
  const char* ta = stringCView(a);
  const char* tb = stringCView(b);
  const int32_t na = stringLength(a), nb = stringLength(b);
  int32_t order;
  // The result of compareLocaleText tells whether it produced an order.
  if (compareLocaleText(ta, na, tb, nb, &order)) return order;
  // A system comparison that fails must not make two texts equal.
  return compareCaseless(reinterpret_cast<const uint8_t*>(ta), na,
                         reinterpret_cast<const uint8_t*>(tb), nb);
}

STRING stringFromInteger(int32_t value) {
  // 16 bytes hold "-2147483648" and its NUL.
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", int(value));
  return stringMake(text, n);
}

uint32_t stringToOSType(STRING s) {
  if (!s) return 0x3F3F3F3Fu;
  uint32_t code = 0;
  // At most four bytes are copied into a zeroed word, so a shorter text leaves the trailing bytes
  // 0. The resulting number follows the machine's byte order.
  std::memcpy(&code, textOf(s), size_t(s->length < 4 ? s->length : 4));
  return code;
}

}  // namespace zv
