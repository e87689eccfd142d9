/* Lines on standard error, the way the test libraries report what happens. */
#include <windows.h>

static void say(const char* text) {
  DWORD written;
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  WriteFile(err, text, lstrlenA(text), &written, 0);
  WriteFile(err, "\n", 1, &written, 0);
}
