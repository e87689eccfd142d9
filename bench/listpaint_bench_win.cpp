// Painting a Listbox of 1,000,000 rows against painting one of 100 rows,
// both scrolled into the middle of a page that shows the same number of
// rows.  Prints the ratio (goal: at most 1.5).
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "benchclock.h"
#include "controls/controlclasses.h"
#include "controls/listpane_win.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

using namespace zv;

namespace {

// Each measured pass paints a list this many times, so the ratio compares the cost of 200 paints
// of each list rather than of one.
constexpr int kPaints = 200;

// Builds a Listbox with a heading and three columns, fills column 1 of every row too, opens its
// pane and scrolls to row rows / 2: 500,000 for the big list, 50 for the small one. Both lists get
// the same bounds, so their pages show the same number of rows.
ListPaneWin* openList(WindowObject* w, int rows, STRING text) {
  auto* l = reinterpret_cast<ListboxObject*>(createObject(builtinClass("Listbox")));
  l->control.window = w;
  l->control.bounds = {10, 10, 310, 410};
  l->control.visible = l->control.enabled = 1;
  l->hasHeading = 1;
  listColumnCountSetter(l, 0, 3);
  for (int i = 0; i < rows; ++i) RuntimeListAddRow(l, text);
  for (int i = 0; i < rows; ++i) listSetCell(l, i, 1, text);
  openListPane(&l->control.header);
  listScrollPositionSetter(l, 0, rows / 2);
  return static_cast<ListPaneWin*>(l->control.pane);
}

}  // namespace

int main() {
  installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
  installWin32Windows();
  auto* w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  w->placement = -1;
  w->bounds = {50, 50, 450, 500};
  w->closeBox = 1;
  RuntimeViewWindow* view = openWindow(w);
  STRING text = stringFromText("a row of the list, 2026-12-13 12:00:01");
  ListPaneWin* big = openList(w, 1000000, text);
  ListPaneWin* small = openList(w, 100, text);
  // Painting goes into a memory DC holding a 400 by 300 bitmap that matches the screen's format,
  // so nothing reaches the screen and both lists paint into the same surface.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The setup step is empty because the lists stay built across all five runs. Only the row count
  // differs between the two painted panes.
  const double ratio = bestRatio(
      [] {},
      [&] {
        for (int i = 0; i < kPaints; ++i) big->paint(dc);
      },
      [&] {
        for (int i = 0; i < kPaints; ++i) small->paint(dc);
      },
      5);
  std::printf("Listbox, painting 1,000,000 rows against painting 100 rows: %.2f (goal <= 1.5)\n", ratio);
  // The DC's first bitmap is selected back in before the benchmark's bitmap is deleted, because
  // GDI does not delete a bitmap that is still selected into a DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  stringUnlock(text);
  view->close();
  return 0;
}
