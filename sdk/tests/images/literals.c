/* Checks the string literals that zv/zv.h (C) and zv/image.s (assembly)
 * make against the runtime's STRING layout, and prints one line each:
 * name, length byte, length, capacity, count, then "ok" when the buffer
 * ends in a zero byte and the record follows the padded buffer. */
#include <zv/zv.h>

void* __stdcall GetStdHandle_(unsigned which) ZV_IMPORT("!Xkernel32.dll!GetStdHandle");
int __stdcall WriteFile_(void* file, const void* bytes, unsigned count, unsigned* written, void* overlapped)
    ZV_IMPORT("!Xkernel32.dll!WriteFile");

#define TEXT300                                                                                      \
  "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789" \
  "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789" \
  "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"

ZV_LITERAL(one, "A");
ZV_LITERAL(four, "four");
ZV_LITERAL(long300, TEXT300);
extern ZvString asmFive, asmLong; /* literals.s */

static void put(const void* bytes, unsigned count) {
  unsigned written;
  WriteFile_(GetStdHandle_((unsigned)-12), bytes, count, &written, 0);
}

static void putNumber(unsigned n) {
  char text[12];
  int at = sizeof text;
  do text[--at] = (char)('0' + n % 10); while ((n /= 10) != 0);
  put(text + at, sizeof text - at);
}

static void check(const char* name, unsigned nameLength, const ZvString* s) {
  const unsigned padded = (unsigned)(s->length + 2 + 3) & ~3u;
  put(name, nameLength);
  put(" ", 1), putNumber(s->buffer[0]);
  put(" ", 1), putNumber((unsigned)s->length);
  put(" ", 1), putNumber((unsigned)s->capacity);
  put(" ", 1), putNumber((unsigned)s->references);
  if (s->buffer[s->length + 1] == 0 && (const unsigned char*)s == s->buffer + padded) put(" ok", 3);
  put("\n", 1);
}

void ZvMain(void) {
  check("one", 3, ZV_STR(one));
  check("four", 4, ZV_STR(four));
  check("long300", 7, ZV_STR(long300));
  check("asmFive", 7, &asmFive);
  check("asmLong", 7, &asmLong);
}
