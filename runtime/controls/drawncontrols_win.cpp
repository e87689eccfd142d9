// The native side of the drawn controls: each pane has a "ZV_Pane" window
// of its own, painted with the window's background and then the control.
#include <windows.h>

#include "controls/drawncontrols.h"
#include "controls/rangepanes_win.h"
#include "controls/windowgraphics_win.h"
#include "ui/window_win.h"
#include "ui/windowpane.h"

namespace zv {

void createDrawnPane(Object* o) {
  openDrawnPane(reinterpret_cast<ControlObject*>(o), [](DrawnPane* p) { openPaneWindow(p); });
}

bool paintDrawnPane(SubPane* pane) {
  auto* d = dynamic_cast<DrawnPane*>(pane);
  if (!d) return false;
  HDC dc = static_cast<HDC>(pane->drawingContext);
  if (!d->control || !dc) return true;
  const int32_t w = pane->rect.width(), h = pane->rect.height();
  const RECT all{0, 0, w, h};
  WindowPane* top = pane->root();
  if (top && top->hasBackColor()) {
    HBRUSH back = CreateSolidBrush(top->backColorRef());
    FillRect(dc, &all, back);
    DeleteObject(back);
  } else {
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  }
  Port port(std::make_unique<PaneSurface>(pane));
  drawControl(port, d->control, w, h);
  return true;
}

}  // namespace zv
