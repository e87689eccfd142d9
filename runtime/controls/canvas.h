// Canvas: a control that its image draws on.  It keeps a Backdrop picture,
// drawn under whatever its Paint event draws, and the Graphics its
// Graphics property hands out, made on first request and kept.
//
// What needs no window system lives here: the layout of the object, where
// a backdrop may draw, and which controls move when a canvas scrolls them.
#pragma once
#include <cstdint>

#include "graphics/graphics.h"
#include "ui/pane.h"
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

// A canvas's pane has no native window: the window paints it, and it hands
// presses, drags and releases to the canvas in the canvas's own
// coordinates.  A press answered True tracks the mouse until the release.
class CanvasPane : public SubPane {
 public:
  CanvasPane(SubPane* parent, CanvasObject* canvas);
  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  void mouseDrag(int32_t x, int32_t y) override;
  void mouseUp(int32_t x, int32_t y) override;
  void close() override;

  CanvasObject* canvas;  // null once the pane is closed
};

// The "CreatePane" routine of the Canvas class: the pane in the window's
// view at the canvas's bounds.  The control holds one reference to it.
void createCanvasPane(Object* o);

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
