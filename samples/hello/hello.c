/* hello: the smallest application image.  It greets through the system's
 * own routines ("!X" imports), leaves a file behind to show that it ran in
 * the current folder, and hands over to the runtime's start-up services. */
#include <zv/zv.h>

#define STD_ERROR_HANDLE ((unsigned)-12)
#define GENERIC_WRITE 0x40000000u
#define CREATE_ALWAYS 2u
#define INVALID_HANDLE ((void*)-1)

void* __stdcall GetStdHandle_(unsigned which) ZV_IMPORT("!Xkernel32.dll!GetStdHandle");
int __stdcall WriteFile_(void* file, const void* bytes, unsigned count, unsigned* written, void* overlapped)
    ZV_IMPORT("!Xkernel32.dll!WriteFile");
void* __stdcall CreateFileA_(const char* name, unsigned access, unsigned share, void* security, unsigned how,
                             unsigned attributes, void* templ) ZV_IMPORT("!Xkernel32.dll!CreateFileA");
int __stdcall CloseHandle_(void* handle) ZV_IMPORT("!Xkernel32.dll!CloseHandle");

static const char greeting[] = "Hello from an application image.\r\n";

void ZvMain(void) {
  unsigned written;
  WriteFile_(GetStdHandle_(STD_ERROR_HANDLE), greeting, sizeof greeting - 1, &written, 0);
  void* file = CreateFileA_("hello.txt", GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
  if (file != INVALID_HANDLE) {
    WriteFile_(file, greeting, sizeof greeting - 1, &written, 0);
    CloseHandle_(file);
  }
  RuntimeRun();
}
