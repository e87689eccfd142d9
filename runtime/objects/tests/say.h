/* Lines on standard error, the way these test images report what they saw. */
#include <zv/zv.h>

/* Writes n bytes to standard error. (unsigned)-12 is the Windows code for the standard error
   handle, and the count actually written is not checked. */
void* __stdcall GetStdHandle_(unsigned which) ZV_IMPORT("!Xkernel32.dll!GetStdHandle");
int __stdcall WriteFile_(void* file, const void* bytes, unsigned count, unsigned* written, void* overlapped)
    ZV_IMPORT("!Xkernel32.dll!WriteFile");

static void sayBytes(const char* text, unsigned n) {
  unsigned written;
  WriteFile_(GetStdHandle_((unsigned)-12), text, n, &written, 0);
}
static unsigned lengthOf(const char* text) {
  unsigned n = 0;
  while (text[n]) ++n;
  return n;
}
__attribute__((unused)) static void say(const char* text) {
  sayBytes(text, lengthOf(text));
  sayBytes("\n", 1);
}
__attribute__((unused)) static void sayString(const char* before, ZvString* s) {
  sayBytes(before, lengthOf(before));
  /* Skips the buffer's leading length byte and writes the string's length bytes of text. A null
     string prints only the prefix and the newline. */
  if (s) sayBytes((const char*)s->buffer + 1, (unsigned)s->length);
  sayBytes("\n", 1);
}
__attribute__((unused)) static void sayNumber(const char* before, int n) {
  char digits[12];
  int at = sizeof digits;
  /* Negating in unsigned arithmetic keeps the most negative int in range: -2147483648 becomes u =
     2147483648. */
  unsigned u = n < 0 ? -(unsigned)n : (unsigned)n;
  /* Fills digits from the end backwards. For -305 it stores '5', '0', '3', then '-', and the
     twelve slots hold ten digits plus the sign. */
  do digits[--at] = (char)('0' + u % 10); while ((u /= 10) != 0);
  if (n < 0) digits[--at] = '-';
  sayBytes(before, lengthOf(before));
  sayBytes(digits + at, sizeof digits - at);
  sayBytes("\n", 1);
}
