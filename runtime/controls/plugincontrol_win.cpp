// The Win32 side of plug-in controls: their native panes, their painting
// (the background, then the plug-in's draw with a fresh Graphics) and the
// Graphics that plug-ins ask for outside a paint.
#include "controls/plugincontrol.h"
#include "controls/windowgraphics_win.h"
#include "ui/window_win.h"
#include "ui/windowpane.h"

namespace zv {

namespace {

void fillBackground(PluginPane* p, GraphicsObject* g) {
  WindowPane* w = p->root();
  HDC dc = static_cast<HDC>(p->drawingContext);
  if (!dc) return;
  const COLORREF color =
      p->windowBackground && w && w->hasBackColor() ? COLORREF(w->backColorRef()) : GetSysColor(COLOR_BTNFACE);
  HBRUSH brush = CreateSolidBrush(color);
  const RECT r{0, 0, p->rect.width(), p->rect.height()};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  (void)g;
}

}  // namespace

bool paintPluginPane(SubPane* pane) {
  auto* p = dynamic_cast<PluginPane*>(pane);
  if (!p) return false;
  fillBackground(p, nullptr);
  ControlObject* c = p->control;
  const ControlBehaviour* b = p->definition->behaviour;
  if (!c || !c->visible || !b || !b->draw) return true;
  lockObject(&c->header);
  if (GraphicsObject* g = paneGraphics(p)) {
    b->draw(&c->header, &g->header);
    g->port->detach();
    unlockObject(&g->header);
  }
  unlockObject(&c->header);
  return true;
}

void installPluginPanes() {
  setOpenNativePane(openPaneWindow);
  installPluginControlHooks();
}

}  // namespace zv

using namespace zv;

// Outside a paint the Graphics draws straight onto the control's window;
// the caller owns the reference.
extern "C" GraphicsObject* ZOVAGetControlGraphics(ControlObject* c) {
  return c && c->pane ? paneGraphics(c->pane) : nullptr;
}
