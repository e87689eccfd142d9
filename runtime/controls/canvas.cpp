/*
 * Gives canvas controls their portable behaviour. The pane passes mouse presses, drags and
 * releases to the canvas's handlers, with coordinates made relative to the pane's rectangle.
 * Destroying the canvas closes that pane, detaches the cached Graphics and drops the backdrop. The
 * helpers clip a backdrop to the canvas and find and shift the controls nested in a canvas, for
 * scrolling. The backdrop setter keeps one lock on the current picture and asks for a repaint.
 */
#include "controls/canvas.h"

#include <algorithm>
#include <string>

#include "controls/controlclasses.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "ui/runtimeview.h"
#include "values/collection.h"

namespace zv {

namespace {

// Returns 0 when the canvas has no handler for e, so callers can't tell a missing handler from one
// answering False; x and y travel to the handler as pointer-sized integers.
uint32_t raise(CanvasObject* c, EventDeclaration* e, int32_t x, int32_t y) {
  Object* o = &c->control.header;
  void* h = findEventHandler(o, e);
  if (!h) return 0;
  if (eventTraceOn()) traceEvent(o, e, std::to_string(x) + ", " + std::to_string(y));
  return callImage(h, o, reinterpret_cast<void*>(intptr_t(x)), reinterpret_cast<void*>(intptr_t(y)));
}

}  // namespace

CanvasPane::CanvasPane(SubPane* parent, CanvasObject* c)
    : SubPane(parent, c->control.tabPanelIndex, c->control.bounds), canvas(c) {}

bool CanvasPane::mouseDown(int32_t x, int32_t y, uint16_t) {
  if (!canvas || !enabled) return false;
  // Only the low byte of the result is read, as a Boolean. Example: a press at (35, 70) on a pane
  // whose rect starts at left 20, top 10 reaches the handler as (15, 60).
  if (uint8_t(raise(canvas, events::Canvas_MouseDown, x - rect.left, y - rect.top)) == 0) return false;
  // The handler may have closed the window, and this pane with it.
  if (!canvas) return true;
  // Tracking sends the following drags and the release to this pane.
  beginTracking(this);
  return true;
}

void CanvasPane::mouseDrag(int32_t x, int32_t y) {
  // Once the pane is closed, canvas is null and late drags are dropped.
  if (canvas) raise(canvas, events::Canvas_MouseDrag, x - rect.left, y - rect.top);
}

void CanvasPane::mouseUp(int32_t x, int32_t y) {
  if (canvas) raise(canvas, events::Canvas_MouseUp, x - rect.left, y - rect.top);
}

// Clearing canvas first makes events that arrive during the close do nothing. The control's
// reference, made in createCanvasPane, is released only while the control still points at this
// pane.
void CanvasPane::close() {
  if (CanvasObject* c = canvas) {
    canvas = nullptr;
    if (c->control.pane == this) {
      c->control.pane = nullptr;
      release();
    }
  }
  SubPane::close();
}

void createCanvasPane(Object* o) {
  auto* c = reinterpret_cast<CanvasObject*>(o);
  // A canvas that already has a pane, or a window without a view, gets nothing, so a second call
  // makes no second pane.
  if (!c || c->control.pane || !c->control.window || !c->control.window->view) return;
  c->control.pane = new CanvasPane(c->control.window->view, c);
}

void destroyCanvas(Object* o, ClassRecord*) {
  auto* c = reinterpret_cast<CanvasObject*>(o);
  // A canvas let go while its window is open takes its pane with it.
  if (SubPane* p = c->control.pane) {
    // The retain keeps the pane alive through close(), which for a CanvasPane releases the
    // control's reference, until it is unlinked.
    p->retain();
    p->close();
    p->unlink();
    p->release();
  }
  if (c->graphics) {
    // An image may still hold the Graphics: it must no longer reach the
    // canvas's pane.
    c->graphics->port->detach();
    unlockObject(&c->graphics->header);
    c->graphics = nullptr;
  }
  // Drops the lock canvasBackdropSetter took.
  if (c->backdrop) unlockObject(c->backdrop), c->backdrop = nullptr;
}

Rect16 backdropArea(const Rect16& canvas, int32_t pictureWidth, int32_t pictureHeight) {
  // Example: a canvas 100 wide and 50 high with a 500x20 picture gives w 100 and h 20; negative
  // sizes clamp to 0, giving an empty rect at the corner.
  const int32_t w = std::clamp(pictureWidth, 0, canvas.width());
  const int32_t h = std::clamp(pictureHeight, 0, canvas.height());
  return {canvas.top, canvas.left, int16_t(canvas.top + h), int16_t(canvas.left + w)};
}

// Follows each control's canvas field outward. A control is not enclosed by itself, and after 64
// steps the answer is false.
bool enclosedBy(const ControlObject* c, const Object* canvas) {
  // Chains are short; the bound stops a cycle a broken image might make.
  for (int depth = 0; c && depth < 64; ++depth) {
    if (!c->canvas) return false;
    if (c->canvas == canvas) return true;
    c = reinterpret_cast<const ControlObject*>(c->canvas);
  }
  return false;
}

void moveEnclosedControls(WindowObject* w, const Object* canvas, int32_t dx, int32_t dy) {
  if (!w || !w->controls || (!dx && !dy)) return;
  // Items are 1-based, and each item fetched is unlocked at the end of its pass, moved or not.
  for (int32_t i = 1; i <= collectionCount(w->controls); ++i) {
    auto* c = reinterpret_cast<ControlObject*>(collectionIdxItem(w->controls, i));
    if (!c) continue;
    if (enclosedBy(c, canvas)) {
      Rect16& r = c->bounds;
      // Example: bounds {10, 10, 30, 50} moved by (5, -3) become {7, 15, 27, 55}; results are
      // narrowed to int16.
      r = {int16_t(r.top + dy), int16_t(r.left + dx), int16_t(r.bottom + dy), int16_t(r.right + dx)};
      if (c->pane) c->pane->setBounds(r, false);
    }
    unlockObject(&c->header);
  }
}

}  // namespace zv

using namespace zv;

extern "C" void canvasBackdropSetter(CanvasObject* c, int32_t, Object* picture) {
  // Setting the current picture again returns here, so its lock count doesn't grow.
  if (!c || c->backdrop == picture) return;
  if (picture) lockObject(picture);
  if (c->backdrop) unlockObject(c->backdrop);
  c->backdrop = picture;
  c->backdropPalette = nullptr;
  // The second argument is ignored; the pane's native window is invalidated so it repaints with
  // the new backdrop.
  if (c->control.pane) nativePanes().invalidate(c->control.pane->native);
}
