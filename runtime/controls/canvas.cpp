#include "controls/canvas.h"

#include <algorithm>

#include "ui/pane.h"
#include "values/collection.h"

namespace zv {

void destroyCanvas(Object* o, ClassRecord*) {
  auto* c = reinterpret_cast<CanvasObject*>(o);
  if (c->graphics) {
    // An image may still hold the Graphics: it must no longer reach the
    // canvas's pane.
    c->graphics->port->detach();
    unlockObject(&c->graphics->header);
    c->graphics = nullptr;
  }
  if (c->backdrop) unlockObject(c->backdrop), c->backdrop = nullptr;
}

Rect16 backdropArea(const Rect16& canvas, int32_t pictureWidth, int32_t pictureHeight) {
  const int32_t w = std::clamp(pictureWidth, 0, canvas.width());
  const int32_t h = std::clamp(pictureHeight, 0, canvas.height());
  return {canvas.top, canvas.left, int16_t(canvas.top + h), int16_t(canvas.left + w)};
}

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
  for (int32_t i = 1; i <= collectionCount(w->controls); ++i) {
    auto* c = reinterpret_cast<ControlObject*>(collectionIdxItem(w->controls, i));
    if (!c) continue;
    if (enclosedBy(c, canvas)) {
      Rect16& r = c->bounds;
      r = {int16_t(r.top + dy), int16_t(r.left + dx), int16_t(r.bottom + dy), int16_t(r.right + dx)};
      if (c->pane) c->pane->setBounds(r, false);
    }
    unlockObject(&c->header);
  }
}

}  // namespace zv

using namespace zv;

extern "C" void canvasBackdropSetter(CanvasObject* c, int32_t, Object* picture) {
  if (!c || c->backdrop == picture) return;
  if (picture) lockObject(picture);
  if (c->backdrop) unlockObject(c->backdrop);
  c->backdrop = picture;
  c->backdropPalette = nullptr;
  if (c->control.pane) nativePanes().invalidate(c->control.pane->native);
}
