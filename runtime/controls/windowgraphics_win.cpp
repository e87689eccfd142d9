/*
 * Gives windows and panes Graphics objects that draw through GDI onto a pane's native window, and
 * keeps one cached Graphics per window view. It also fills the window layer's paint hooks, so a
 * view's paint Graphics arrives with the window backdrop already drawn on it. windowGraphicsGetter
 * drops cache entries of closed views before each lookup, so the same Graphics is handed out until
 * its view closes. The backdrop getter and setter keep a reference to the window's picture.
 */
#include "controls/windowgraphics_win.h"

#include <map>

#include "controls/canvas.h"
#include "controls/listpane_win.h"
#include "controls/plugincontrol.h"
#include "controls/rangepanes_win.h"
#include "graphics/picture.h"
#include "ui/runtimeview.h"

namespace zv {

PaneSurface::PaneSurface(SubPane* pane) : GdiSurface(false), pane_(pane) { pane_->retain(); }

PaneSurface::~PaneSurface() { pane_->release(); }

// Uses the paint's own context while the pane is painting; otherwise borrows the window's DC and
// sets baseline alignment, so a text y names the baseline. Returns null once the pane is closing
// or windowless, so later drawing does nothing.
HDC PaneSurface::begin() {
  if (!live()) return nullptr;
  if (pane_->drawingContext) return static_cast<HDC>(pane_->drawingContext);
  HDC dc = GetDC(static_cast<HWND>(pane_->native));
  if (dc) SetTextAlign(dc, TA_BASELINE);
  return dc;
}

void PaneSurface::end(HDC dc) {
  // Only a borrowed context is released; the paint's context belongs to the paint.
  if (dc != pane_->drawingContext) ReleaseDC(static_cast<HWND>(pane_->native), dc);
}

GraphicsObject* paneGraphics(SubPane* pane) {
  if (!pane || pane->closing || !pane->native) return nullptr;
  return newGraphics(std::make_unique<PaneSurface>(pane));
}

namespace {

// Each window's cached Graphics, by its view.  The Graphics's surface holds
// the view, so a key is never a freed view taken by a new one.
std::map<RuntimeViewWindow*, GraphicsObject*>& windowGraphics() {
  static std::map<RuntimeViewWindow*, GraphicsObject*> cache;
  return cache;
}

// Lets go of the Graphics of views that have closed since.
void forgetClosedViews() {
  auto& cache = windowGraphics();
  for (auto i = cache.begin(); i != cache.end();) {
    if (i->first->closing || !i->first->native) {
      // Detaching makes a Graphics still held elsewhere draw nothing; the unlock drops only the
      // cache's own reference.
      i->second->port->detach();
      unlockObject(&i->second->header);
      i = cache.erase(i);
    } else {
      ++i;
    }
  }
}

void drawBackdrop(GraphicsObject* g, Object* backdrop, const Rect16& area) {
  const PixelImage* image = pictureImage(reinterpret_cast<PictureObject*>(backdrop));
  if (!g || !image) return;
  g->port->drawPicture(*image, area.left, area.top, area.width(), area.height(), 0, 0, area.width(), area.height());
}

Object* makePaintGraphics(SubPane* pane, void*) {
  GraphicsObject* g = paneGraphics(pane);
  auto* view = dynamic_cast<RuntimeViewWindow*>(pane);
  if (g && view && view->window && view->window->backdrop) {
    const PixelImage* image = pictureImage(reinterpret_cast<PictureObject*>(view->window->backdrop));
    // Rect16 is top, left, bottom, right, so a 440 by 280 picture is drawn unscaled from (0,0) to
    // (440,280) before the Paint event draws over it.
    if (image) drawBackdrop(g, view->window->backdrop, {0, 0, int16_t(image->height), int16_t(image->width)});
  }
  return g ? &g->header : nullptr;
}

}  // namespace

void installGraphicsHooks() {
  viewHooks().makeGraphics = makePaintGraphics;
  viewHooks().paintPane = [](SubPane* pane) {
    if (!paintPluginPane(pane) && !paintListPane(pane) && !paintDrawnPane(pane)) paintCanvasPane(pane);
  };
}

}  // namespace zv

using namespace zv;

extern "C" GraphicsObject* windowGraphicsGetter(WindowObject* w, int32_t) {
  forgetClosedViews();
  if (!w || !w->view) return nullptr;
  // operator[] inserts a null slot for a new view; below it is either filled or erased, so no null
  // stays cached.
  GraphicsObject*& g = windowGraphics()[w->view];
  if (!g) g = paneGraphics(w->view);
  if (!g) {
    windowGraphics().erase(w->view);
    return nullptr;
  }
  // The caller gets its own reference on top of the one the cache keeps.
  lockObject(&g->header);
  return g;
}

extern "C" Object* windowBackdropGetter(WindowObject* w, int32_t) {
  if (!w || !w->backdrop) return nullptr;
  lockObject(w->backdrop);
  return w->backdrop;
}

extern "C" void windowBackdropSetter(WindowObject* w, int32_t, Object* picture) {
  if (!w || w->backdrop == picture) return;
  // Locking the new picture before unlocking the old keeps both alive meanwhile; the same picture
  // returned early above, so it is neither unlocked nor repainted.
  if (picture) lockObject(picture);
  if (w->backdrop) unlockObject(w->backdrop);
  w->backdrop = picture;
  w->backdropPalette = nullptr;
  if (w->view && w->view->native) InvalidateRect(static_cast<HWND>(w->view->native), nullptr, TRUE);
}
