/*
 * Copies the whole screen with BitBlt into a 24-bit DIB section and writes it as a BMP file: a
 * file header, the info header, then the raw rows. saveScreenWhenDrawn first handles the thread's
 * messages until none has arrived for 500 ms, then saves.
 */
#include "base/screenshot_win.h"

#include <windows.h>

#include <cstdio>

namespace zv {

bool saveScreen(const char* file) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  // A positive height makes the DIB bottom-up, the row order that BMP files use.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool written = false;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // GdiFlush makes sure the BitBlt has finished before the bits are read.
    GdiFlush();
    // Each row is padded to 4 bytes: a width of 1366 gives 4098 bytes, which rounds up to 4100.
    const DWORD size = DWORD(((w * 3 + 3) & ~3) * h);
    const BITMAPFILEHEADER header = {0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0,
                                     0, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    if (FILE* f = std::fopen(file, "wb")) {
      written = std::fwrite(&header, sizeof header, 1, f) == 1 &&
                std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 && std::fwrite(bits, size, 1, f) == 1;
      // The fclose result is also checked, because a buffered write may fail only when the file is
      // closed.
      written = std::fclose(f) == 0 && written;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}

bool saveScreenWhenDrawn(const char* file) {
  // The loop ends only when a 500 ms wait passes with no message arriving.
  while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT) != WAIT_TIMEOUT) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  return saveScreen(file);
}

}  // namespace zv
