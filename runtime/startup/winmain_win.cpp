// The Windows entry point of zvrt.exe.
#include <windows.h>
#include <commctrl.h>

#include "base/process.h"
#include "startup/loader.h"
#include "startup/subsystems.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  zv::setProcess(instance, commandLine);
  InitCommonControls();
  // The memory lock is ready before any static object runs (platform_win.cpp).
  // The built-in classes exist before any image code runs: a service the
  // image calls ahead of RuntimeInit may already raise one of them.
  zv::installBuiltinClasses();
  zv::runImage();
  return 0;
}
