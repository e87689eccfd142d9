// The Windows entry point of zvrt.exe.
#include <windows.h>
#include <commctrl.h>

#include "base/process.h"
#include "startup/loader.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  zv::setProcess(instance, commandLine);
  InitCommonControls();
  // The memory lock is ready before any static object runs (platform_win.cpp).
  zv::runImage();
  return 0;
}
