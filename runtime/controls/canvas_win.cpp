// The Win32 side of canvases: their painting (backdrop, then Paint with a
// fresh Graphics), their cached Graphics and scrolling.
#include "controls/canvas.h"
#include "controls/controlclasses.h"
#include "controls/windowgraphics_win.h"
#include "graphics/picture.h"
#include "objects/builtins.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "ui/runtimeview.h"
#include "ui/window_win.h"
#include "values/collection.h"

namespace zv {
namespace {

// The class record is looked up once and kept in a function static; a failed lookup is retried on
// the next call.
bool isCanvas(const Object* o) {
  static ClassRecord* canvas;
  if (!canvas) canvas = builtinClass("Canvas");
  return canvas && objectIsa(o, canvas);
}

// The canvas whose pane this is (a reference for the caller), or null.
CanvasObject* canvasOfPane(SubPane* pane) {
  // Only a pane whose tree root is a RuntimeViewWindow with a window and controls can belong to a
  // canvas. The match is returned still locked, and every other item is unlocked.
  auto* view = dynamic_cast<RuntimeViewWindow*>(pane->root());
  if (!view || !view->window || !view->window->controls) return nullptr;
  CollectionObject* controls = view->window->controls;
  for (int32_t i = 1; i <= collectionCount(controls); ++i) {
    auto* c = reinterpret_cast<ControlObject*>(collectionIdxItem(controls, i));
    if (c && c->pane == pane && isCanvas(&c->header)) return reinterpret_cast<CanvasObject*>(c);
    if (c) unlockObject(&c->header);
  }
  return nullptr;
}

}  // namespace

void openCanvasPane(Object* o) {
  createCanvasPane(o);
  SubPane* pane = reinterpret_cast<CanvasObject*>(o)->control.pane;
  // A native window is opened only for a pane that lacks one.
  if (pane && !pane->native) openPaneWindow(pane);
}

void paintCanvasPane(SubPane* pane) {
  CanvasObject* c = canvasOfPane(pane);
  if (!c) return;
  // An invisible canvas paints nothing, but the lock from canvasOfPane is still dropped below.
  if (c->control.visible) {
    GraphicsObject* g = paneGraphics(pane);
    if (g && c->backdrop) {
      const PixelImage* image = pictureImage(reinterpret_cast<PictureObject*>(c->backdrop));
      if (image) {
        const Rect16 own{0, 0, int16_t(pane->rect.height()), int16_t(pane->rect.width())};
        const Rect16 area = backdropArea(own, image->width, image->height);
        // The source and destination are the same size at 0,0, so the backdrop is cropped, never
        // scaled.
        g->port->drawPicture(*image, 0, 0, area.width(), area.height(), 0, 0, area.width(), area.height());
      }
    }
    if (void* h = findEventHandler(&c->control.header, events::Canvas_Paint); h && g) {
      traceEvent(&c->control.header, events::Canvas_Paint, "g");
      callHandler(h, &c->control.header, g);
    }
    // Each paint gets a fresh Graphics, released here, distinct from the cached one.
    if (g) unlockObject(&g->header);
  }
  unlockObject(&c->control.header);
}

}  // namespace zv

using namespace zv;

extern "C" GraphicsObject* canvasGraphicsGetter(CanvasObject* c, int32_t) {
  if (!c) return nullptr;
  // A failed request leaves the cache null, so the next call tries again; each return is locked
  // for the caller.
  if (!c->graphics) c->graphics = paneGraphics(c->control.pane);
  if (!c->graphics) return nullptr;
  lockObject(&c->graphics->header);
  return c->graphics;
}

extern "C" void canvasScroll(CanvasObject* c, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t width,
                             int32_t height, uint8_t moveControls) {
  if (!c || (!dx && !dy)) return;
  const Rect16& bounds = c->control.bounds;
  // kNaturalSize stands for the canvas's own width or height.
  if (width == kNaturalSize) width = bounds.width();
  if (height == kNaturalSize) height = bounds.height();
  SubPane* pane = c->control.pane;
  if (pane && pane->native && !pane->closing) {
    const RECT area{left, top, left + width, top + height};
    // The area serves as both scroll and clip rectangle; the uncovered strip is invalidated and
    // erased so Paint redraws it.
    ScrollWindowEx(static_cast<HWND>(pane->native), dx, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  }
  if (moveControls && c->control.window && c->control.window->view)
    moveEnclosedControls(c->control.window, &c->control.header, dx, dy);
}
