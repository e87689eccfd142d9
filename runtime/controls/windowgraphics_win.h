// Graphics for windows and canvases: a surface over a pane's native window,
// the Paint seam of the window layer filled with it, and the windows'
// Graphics and Backdrop properties.
//
// A pane surface holds its pane (a reference), so the pane's memory stays
// while a Graphics kept by the image does; once the pane is closing or its
// native window is gone the surface has no context and draws nothing.
// While the pane paints it draws into the paint's context, otherwise into
// one it borrows from the window for each call.
#pragma once
#include <windows.h>

#include "graphics/gdisurface_win.h"
#include "graphics/graphics.h"
#include "ui/pane.h"

namespace zv {

class PaneSurface : public GdiSurface {
 public:
  explicit PaneSurface(SubPane* pane);
  ~PaneSurface() override;
  int32_t width() override { return pane_->rect.width(); }
  int32_t height() override { return pane_->rect.height(); }
  void* deviceContext() override { return live() ? pane_->drawingContext : nullptr; }

 protected:
  HDC begin() override;
  void end(HDC dc) override;

 private:
  bool live() const { return !pane_->closing && pane_->native; }
  SubPane* pane_;
};

// A new Graphics on the pane, or null for none.
GraphicsObject* paneGraphics(SubPane* pane);

// A canvas pane's paint: its backdrop, then its Paint event.
void paintCanvasPane(SubPane* pane);
// The Canvas class's "CreatePane": the canvas pane with its native window.
void openCanvasPane(Object* canvas);

// Fills the window layer's paint hooks.  Once, with the window classes.
void installGraphicsHooks();

}  // namespace zv
