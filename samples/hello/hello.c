/* hello: the smallest application image.  It greets through the system's
 * own routines ("!X" imports) and hands over to the runtime's start-up
 * services: RuntimeInit makes the (plain) application object, and the event
 * loop ends at once, since no window is open. */
#include <zv/zv.h>

#define STD_ERROR_HANDLE ((unsigned)-12)

void* __stdcall GetStdHandle_(unsigned which) ZV_IMPORT("!Xkernel32.dll!GetStdHandle");
int __stdcall WriteFile_(void* file, const void* bytes, unsigned count, unsigned* written, void* overlapped)
    ZV_IMPORT("!Xkernel32.dll!WriteFile");

static const char greeting[] = "Hello from an application image.\r\n";

/* No classes of its own, no project items. */
zv_word const ZvClassList[] = {ZV_W(0), ZV_W(0)};

void ZvMain(void) {
  unsigned written;
  WriteFile_(GetStdHandle_(STD_ERROR_HANDLE), greeting, sizeof greeting - 1, &written, 0);
  RuntimeInit(ZvClassList);
  RuntimeRun();
}
