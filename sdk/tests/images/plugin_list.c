/* Walks the image's own plug-in list (ZvPlugins) and prints each record's
 * library name, length and bytes on standard error: the build embeds the
 * libraries in the chain that Win32InstallPlugins reads. */
#include <zv/zv.h>

void* __stdcall GetStdHandle_(unsigned which) ZV_IMPORT("!Xkernel32.dll!GetStdHandle");
int __stdcall WriteFile_(void* file, const void* bytes, unsigned count, unsigned* written, void* overlapped)
    ZV_IMPORT("!Xkernel32.dll!WriteFile");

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

struct PluginRecord {
  const struct PluginRecord* next;
  unsigned length; /* bytes from the zero word to the end of the library */
  unsigned zero;
  unsigned char nameLength;
  char name[1];
};

void ZvMain(void) {
  for (const struct PluginRecord* p = ZvPlugins; p; p = p->next) {
    const unsigned libraryLength = p->length - p->nameLength - 5;
    put(p->name, p->nameLength);
    put(" ", 1);
    putNumber(libraryLength);
    put(" ", 1);
    put(p->name + p->nameLength, libraryLength);
    put("\n", 1);
  }
}
