// Drawing through Graphics objects against the same GDI calls made directly
// on the same memory bitmap: 100,000 DrawLine, 100,000 FillRect and 10,000
// DrawString calls.  Prints ratios (ours / direct; the goal is at most 1.3).
#include <windows.h>

#include <cstdio>
#include <memory>

#include "benchclock.h"
#include "graphics/gdisurface_win.h"
#include "graphics/graphics.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

using namespace zv;

int main() {
  installClassTables({objectClasses(), graphicsClasses()});
  BITMAPINFO info{};
  // 256 by 256 at 32 bits; the negative height makes the rows run top-down.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 256, -256, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  // The old bitmap is kept so it can be selected back before the DC is deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Baseline alignment is the DC's resting state; the direct DrawString loop switches to top-left
  // for each call and then restores it.
  SetTextAlign(dc, TA_BASELINE);
  // The Graphics object draws on the same DC, so both sides touch the same bitmap.
  GraphicsObject* g = newGraphics(std::make_unique<DcSurface>(dc, 256, 256));
  graphicsForeColorSetter(g, 0, 0x336699);
  // A COLORREF holds red in its low byte, so 0x996633 means red 0x33, green 0x66, blue 0x99.
  const COLORREF ref = 0x996633;

  const double lines = bestRatio(
      [] {},
      [&] {
        // Masking keeps every coordinate inside the 256-pixel bitmap.
        for (int i = 0; i < 100000; ++i) RuntimeGraphicsDrawLine(g, i & 127, 3, 200, i & 255);
      },
      [&] {
        // What DrawLine asks of GDI: a pen in the colour, the segment and its
        // end point.
        SelectObject(dc, GetStockObject(DC_PEN));
        for (int i = 0; i < 100000; ++i) {
          SetDCPenColor(dc, ref);
          MoveToEx(dc, i & 127, 3, nullptr);
          LineTo(dc, 200, i & 255);
          // LineTo leaves out the end point, so the baseline sets that pixel itself.
          SetPixelV(dc, 200, i & 255, ref);
        }
      },
      5);

  const double fills = bestRatio(
      [] {},
      [&] {
        for (int i = 0; i < 100000; ++i) RuntimeGraphicsFillRect(g, i & 127, i & 63, 40, 30);
      },
      [&] {
        // One brush serves all 100000 fills and is deleted after them.
        HBRUSH brush = CreateSolidBrush(ref);
        for (int i = 0; i < 100000; ++i) {
          const RECT r{i & 127, i & 63, (i & 127) + 40, (i & 63) + 30};
          FillRect(dc, &r, brush);
        }
        DeleteObject(brush);
      },
      5);

  STRING text = stringFromText("Short text");
  const double strings = bestRatio(
      [] {},
      [&] {
        for (int i = 0; i < 10000; ++i) RuntimeGraphicsDrawString(g, text, i & 63, 100, 0);
      },
      [&] {
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm;
        for (int i = 0; i < 10000; ++i) {
          GetTextMetricsA(dc, &tm);
          // The top is the baseline at y 100 less the font ascent, so top-aligned drawing puts the
          // baseline at 100.
          RECT r{i & 63, 100 - tm.tmAscent, 30000, 32767};
          SetTextColor(dc, ref);
          SetBkMode(dc, TRANSPARENT);
          SetTextAlign(dc, TA_LEFT | TA_TOP);
          DrawTextA(dc, "Short text", 10, &r, DT_NOPREFIX | DT_WORDBREAK);
          SetTextAlign(dc, TA_BASELINE);
        }
      },
      5);
  stringUnlock(text);

  std::printf("graphics: 100,000 DrawLine %.2f, 100,000 FillRect %.2f, 10,000 DrawString %.2f (ours / direct GDI)\n",
              lines, fills, strings);
  unlockObject(&g->header);
  // The old bitmap is selected back first, so the DC and the bitmap can then both be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return 0;
}
