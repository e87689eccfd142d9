#include "ui/windowservices.h"

#include "objects/object.h"
#include "ui/menubarhiding.h"
#include "ui/runtimeview.h"

using namespace zv;

namespace zv {

int32_t rectField(const Rect16& r, int32_t field) {
  switch (field) {
    case kPosLeft: return r.left;
    case kPosTop: return r.top;
    case kPosWidth: return r.width();
    case kPosHeight: return r.height();
    default: return 0;
  }
}

void setRectField(Rect16& r, int32_t field, int32_t value) {
  const int32_t w = r.width(), h = r.height();
  switch (field) {
    case kPosLeft: r.left = int16_t(value), r.right = int16_t(value + w); break;
    case kPosTop: r.top = int16_t(value), r.bottom = int16_t(value + h); break;
    case kPosWidth: r.right = int16_t(r.left + value); break;
    case kPosHeight: r.bottom = int16_t(r.top + value); break;
    default: break;
  }
}

void applyMenuBarVisible(RuntimeViewWindow* view) {
  if (view->window->menuBarVisible) showMenuBar();
  else hideMenuBar(view->native);
}

namespace {

void applyBackColor(WindowObject* w) {
  if (!w->view) return;
  if (w->hasBackColor) w->view->setBackColor(uint32_t(w->backColor));
  else w->view->clearBackColor();
}

}  // namespace

}  // namespace zv

// A nil window reads as zero and ignores what is written: these run from
// compiled property accesses, which check for nil before the call.
extern "C" uint8_t WindowVisibleGetter(WindowObject* w, int32_t) { return w ? w->visible : 0; }

extern "C" void WindowVisibleSetter(WindowObject* w, int32_t, uint8_t visible) {
  if (!w) return;
  w->visible = visible != 0;
  if (w->view) w->view->setVisible(visible != 0);
}

extern "C" STRING windowTitleGetter(WindowObject* w, int32_t) {
  if (!w) return nullptr;
  stringLock(w->title);
  return w->title;
}

extern "C" void windowTitleSetter(WindowObject* w, int32_t, STRING title) {
  if (!w) return;
  stringAssign(w->title, title);
  if (w->view) nativePanes().setText(w->view->native, stringCView(title));
}

extern "C" int32_t windowPosGetter(WindowObject* w, int32_t field) { return w ? rectField(w->bounds, field) : 0; }

// The event loop moves the native window to the stored bounds.
extern "C" void windowPosSetter(WindowObject* w, int32_t field, int32_t value) {
  if (w) setRectField(w->bounds, field, value);
}

extern "C" int32_t windowBackColorGetter(WindowObject* w, int32_t) { return w ? w->backColor : 0; }

extern "C" void windowBackColorSetter(WindowObject* w, int32_t, int32_t color) {
  if (!w) return;
  w->backColor = color;
  applyBackColor(w);
}

extern "C" uint8_t windowHasBackColorGetter(WindowObject* w, int32_t) { return w ? w->hasBackColor : 0; }

extern "C" void windowHasBackColorSetter(WindowObject* w, int32_t, uint8_t on) {
  if (!w) return;
  w->hasBackColor = on != 0;
  applyBackColor(w);
}

// Frame, placement and the title-bar flags choose the native window's
// style when it is made; later changes are stored for the next one.
extern "C" int32_t windowFrameGetter(WindowObject* w, int32_t) { return w ? w->frame : 0; }
extern "C" void windowFrameSetter(WindowObject* w, int32_t, int32_t frame) {
  if (w) w->frame = frame;
}
extern "C" int32_t windowPlacementGetter(WindowObject* w, int32_t) { return w ? w->placement : 0; }
extern "C" void windowPlacementSetter(WindowObject* w, int32_t, int32_t placement) {
  if (w) w->placement = placement;
}
extern "C" uint8_t windowCloseBoxGetter(WindowObject* w, int32_t) { return w ? w->closeBox : 0; }
extern "C" void windowCloseBoxSetter(WindowObject* w, int32_t, uint8_t on) {
  if (w) w->closeBox = on != 0;
}
extern "C" uint8_t windowGrowIconGetter(WindowObject* w, int32_t) { return w ? w->growIcon : 0; }
extern "C" void windowGrowIconSetter(WindowObject* w, int32_t, uint8_t on) {
  if (w) w->growIcon = on != 0;
}
extern "C" uint8_t windowZoomIconGetter(WindowObject* w, int32_t) { return w ? w->zoomIcon : 0; }
extern "C" void windowZoomIconSetter(WindowObject* w, int32_t, uint8_t on) {
  if (w) w->zoomIcon = on != 0;
}

extern "C" int32_t windowControlCountGetter(WindowObject* w, int32_t) {
  return w && w->controls ? collectionCount(w->controls) : 0;
}

// Control(i) counts from 0; an index outside the controls raises what the
// collection raises.
extern "C" Object* windowControl(WindowObject* w, int32_t index) {
  if (!w || !w->controls) return nullptr;
  return collectionIdxItem(w->controls, index + 1);
}

extern "C" void* windowHWNDGetter(WindowObject* w, int32_t) { return w && w->view ? w->view->native : nullptr; }

extern "C" int32_t getWindowCount() { return viewCount(); }

// Window(0) is the newest open window.
extern "C" Object* getWindow(int32_t index) {
  RuntimeViewWindow* v = firstView();
  for (int32_t i = 0; v && i < index; ++i) v = v->nextView;
  if (!v || index < 0) return nullptr;
  lockObject(&v->window->header);
  return &v->window->header;
}

// A window that went full screen while hidden is taken to the whole screen
// again when it appears.
extern "C" void RuntimeShowWindow(WindowObject* w) {
  WindowVisibleSetter(w, 0, 1);
  if (w && w->view && w->fullScreen && viewHooks().applyFullScreen) viewHooks().applyFullScreen(w->view, true);
}
extern "C" void RuntimeHideWindow(WindowObject* w) { WindowVisibleSetter(w, 0, 0); }

// Closing from code asks no CancelClose: the image decided.
extern "C" void RuntimeCloseWindow(WindowObject* w) {
  if (w && w->view) w->view->close();
}

extern "C" uint8_t windowFullScreenGetter(WindowObject* w, int32_t) { return w ? w->fullScreen : 0; }

// Only a window with a view goes full screen; building the view applies
// what construction asked for.
extern "C" void windowFullScreenSetter(WindowObject* w, int32_t, uint8_t on) {
  if (!w || !w->view || (w->fullScreen != 0) == (on != 0)) return;
  w->fullScreen = on != 0;
  if (on) {
    w->normalBounds = w->bounds;
    w->view->normalBounds = w->bounds;
  }
  if (viewHooks().applyFullScreen) viewHooks().applyFullScreen(w->view, on != 0);
  if (!on) w->bounds = w->normalBounds;
}

extern "C" uint8_t windowMenusVisibleGetter(WindowObject* w, int32_t) { return w ? w->menuBarVisible : 0; }

extern "C" void windowMenusVisibleSetter(WindowObject* w, int32_t, uint8_t visible) {
  if (!w) return;
  w->menuBarVisible = visible != 0;
  if (w->view) applyMenuBarVisible(w->view);
}

extern "C" Object* controlWindowGetter(ControlObject* c, int32_t) {
  if (!c || !c->window) return nullptr;
  lockObject(&c->window->header);
  return &c->window->header;
}

extern "C" int32_t ctlPosGetter(ControlObject* c, int32_t field) { return c ? rectField(c->bounds, field) : 0; }

extern "C" void ctlPosSetter(ControlObject* c, int32_t field, int32_t value) {
  if (!c) return;
  setRectField(c->bounds, field, value);
  if (c->pane) c->pane->setBounds(c->bounds, true);
}
