// Canvas: a control that its image draws on.  It keeps a Backdrop picture,
// drawn under whatever its Paint event draws, and the Graphics its
// Graphics property hands out, made on first request and kept.
//
// What needs no window system lives here: the layout of the object, where
// a backdrop may draw, and which controls move when a canvas scrolls them.
#pragma once
#include <cstdint>

#include "graphics/graphics.h"
#include "ui/windowobjects.h"

namespace zv {

struct CanvasObject {
  ControlObject control;
  Object* backdrop;  // a Picture, or nil
  void* backdropPalette;
  GraphicsObject* graphics;  // cached; made on first request
};
static_assert(sizeof(void*) != 4 || sizeof(CanvasObject) == 104, "the Canvas instance size");

void destroyCanvas(Object* o, ClassRecord*);

// The part of a backdrop of the given size that is drawn: from the canvas's
// top-left corner, no larger than the canvas.
Rect16 backdropArea(const Rect16& canvas, int32_t pictureWidth, int32_t pictureHeight);

// True when c lies inside canvas, directly or through enclosing canvases.
bool enclosedBy(const ControlObject* c, const Object* canvas);

// Moves every control of w enclosed by canvas by (dx, dy), panes without
// redrawing.
void moveEnclosedControls(WindowObject* w, const Object* canvas, int32_t dx, int32_t dy);

}  // namespace zv

extern "C" {
void canvasBackdropSetter(zv::CanvasObject* c, int32_t, zv::Object* picture);
}
