#include "ui/controlservices.h"

#include <cstring>

#include "objects/object.h"
#include "plugins/accessors.h"
#include "ui/runtimeview.h"

using namespace zv;

namespace zv {

std::string controlKey(const char* name, int32_t index) {
  std::string key = name;
  if (index != kNoControlIndex) key += "$" + std::to_string(index);
  return key;
}

void invalidatePaneRect(SubPane* pane, const Rect16& r) {
  if (!pane) return;
  if (pane->native) {
    nativePanes().invalidateRect(pane->native, r);
    return;
  }
  // A pane without a window of its own draws into its window's.
  WindowPane* top = pane->root();
  if (!top) return;
  const int16_t dx = pane->rect.left, dy = pane->rect.top;
  nativePanes().invalidateRect(top->native, {int16_t(r.top + dy), int16_t(r.left + dx), int16_t(r.bottom + dy),
                                             int16_t(r.right + dx)});
}

namespace {

template <class T>
T load(const void* o, int32_t offset) {
  T v{};
  if (o) std::memcpy(&v, static_cast<const uint8_t*>(o) + offset, sizeof v);
  return v;
}

template <class T>
void store(void* o, int32_t offset, T v) {
  if (o) std::memcpy(static_cast<uint8_t*>(o) + offset, &v, sizeof v);
}

void redraw(ControlObject* c) {
  if (c && c->pane) invalidatePaneRect(c->pane, {0, 0, int16_t(c->pane->rect.height()), int16_t(c->pane->rect.width())});
}

void setFlag(ControlObject* c, uint8_t ControlObject::*field, uint8_t on) {
  if (c) c->*field = on != 0;
}

void setText(STRING& field, STRING text) { stringAssign(field, text); }

void setObject(Object*& field, Object* value) {
  Object* old = field;
  lockObject(value);
  field = value;
  unlockObject(old);
}

// The cursor in the client coordinates of the window that holds pane.
bool cursorInWindow(SubPane* pane, int32_t& x, int32_t& y) {
  WindowPane* top = pane ? pane->root() : nullptr;
  x = y = 0;
  return top && nativePanes().cursorPosition(top->native, x, y);
}

Object* counted(Object* o) {
  lockObject(o);
  return o;
}

}  // namespace

}  // namespace zv

extern "C" {

uint8_t controlVisibleGetter(ControlObject* c, int32_t) { return c ? c->visible : 0; }

void ControlVisibleSetter(ControlObject* c, int32_t, uint8_t visible) {
  if (!c) return;
  c->visible = visible != 0;
  if (c->pane) c->pane->setState(visible ? kStateShow : kStateHide);
}

uint8_t GetControlVisible(ControlObject* c) { return controlVisibleGetter(c, 0); }
void SetControlVisible(ControlObject* c, uint8_t visible) { ControlVisibleSetter(c, 0, visible); }

uint8_t controlEnabledGetter(ControlObject* c, int32_t) { return c ? c->enabled : 0; }

void controlEnabledSetter(ControlObject* c, int32_t, uint8_t enabled) {
  if (!c) return;
  c->enabled = enabled != 0;
  if (c->pane) c->pane->setState(enabled ? kStateEnable : kStateDisable);
}

// The locks matter at the window's next resize; nothing moves now.
uint8_t controlLockLeftGetter(ControlObject* c, int32_t) { return c ? c->lockLeft : 0; }
uint8_t controlLockTopGetter(ControlObject* c, int32_t) { return c ? c->lockTop : 0; }
uint8_t controlLockRightGetter(ControlObject* c, int32_t) { return c ? c->lockRight : 0; }
uint8_t controlLockBottomGetter(ControlObject* c, int32_t) { return c ? c->lockBottom : 0; }
void controlLockLeftSetter(ControlObject* c, int32_t, uint8_t on) { setFlag(c, &ControlObject::lockLeft, on); }
void controlLockTopSetter(ControlObject* c, int32_t, uint8_t on) { setFlag(c, &ControlObject::lockTop, on); }
void controlLockRightSetter(ControlObject* c, int32_t, uint8_t on) { setFlag(c, &ControlObject::lockRight, on); }
void controlLockBottomSetter(ControlObject* c, int32_t, uint8_t on) { setFlag(c, &ControlObject::lockBottom, on); }
uint8_t controlAutoDeactivateGetter(ControlObject* c, int32_t) { return c ? c->autoDeactivate : 0; }
void controlAutoDeactivateSetter(ControlObject* c, int32_t, uint8_t on) {
  setFlag(c, &ControlObject::autoDeactivate, on);
}

void controlHelpTagSetter(ControlObject* c, int32_t, STRING text) {
  if (c) setText(c->helpTag, text);
}
void controlBalloonHelpSetter(ControlObject* c, int32_t, STRING text) {
  if (c) setText(c->balloonHelp, text);
}
void controlDisabledBalloonHelpSetter(ControlObject* c, int32_t, STRING text) {
  if (c) setText(c->disabledBalloonHelp, text);
}

// With the mouse already inside the control the new cursor shows at once;
// otherwise the next enter shows it.
void controlMouseCursorSetter(ControlObject* c, int32_t, Object* cursor) {
  if (!c) return;
  setObject(c->mouseCursor, cursor);
  if (c->mouseInside && viewHooks().setControlCursor) viewHooks().setControlCursor(cursor);
}

int32_t controlMouseXGetter(ControlObject* c, int32_t) {
  int32_t x, y;
  if (!c || !cursorInWindow(c->pane ? c->pane : (c->window ? c->window->view : nullptr), x, y)) return 0;
  return x - c->bounds.left;
}

int32_t controlMouseYGetter(ControlObject* c, int32_t) {
  int32_t x, y;
  if (!c || !cursorInWindow(c->pane ? c->pane : (c->window ? c->window->view : nullptr), x, y)) return 0;
  return y - c->bounds.top;
}

// A pane without a native window of its own (the outer pane of a standard
// control) holds the control's native window in its child.
void* GetControlHWND(ControlObject* c) {
  if (!c || !c->pane) return nullptr;
  if (!c->pane->native && c->pane->firstChild) return c->pane->firstChild->native;
  return c->pane->native;
}

// The native control stands for the control record of other systems.
void* controlMacControlHandleGetter(ControlObject* c, int32_t) { return GetControlHWND(c); }

// Plug-ins borrow what they are given: no reference comes with it.
Object* getControlWindow(ControlObject* c) { return c && c->window ? &c->window->header : nullptr; }

void PluginGetControlBounds(ControlObject* c, Rect16* bounds) {
  if (bounds) *bounds = c ? c->bounds : Rect16{};
}

Object* RuntimeControlReference(WindowObject* w, STRING name) {
  if (!w || !w->controls) return nullptr;
  return collectionItem(w->controls, name);
}

// The collection keeps its reference; the caller gets none.
Object* RuntimeControlFetch(WindowObject* w, STRING name) {
  Object* o = RuntimeControlReference(w, name);
  unlockObject(o);
  return o;
}

Object* RuntimeControlArrayItemReference(WindowObject* w, STRING name, int32_t index) {
  if (!w || !w->controls) return nullptr;
  STRING key = stringFromText(controlKey(stringCView(name), index).c_str());
  Object* o = collectionItem(w->controls, key);
  stringUnlock(key);
  return o;
}

void RuntimeControlRefresh(ControlObject* c) { redraw(c); }

// The rectangle is the control's own: 0, 0 is its top-left corner.
void RuntimeControlRefreshRect(ControlObject* c, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!c || !c->pane || width <= 0 || height <= 0) return;
  invalidatePaneRect(c->pane, {int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)});
}

// A hidden or disabled control cannot hold the focus: asking leaves it
// where it is.
void RuntimeSetFocus(ControlObject* c) {
  if (!c || !c->pane || !c->pane->isVisible() || !c->pane->enabled) return;
  setFocus(c->pane);
}

void clearFocus() { setFocus(nullptr); }

// A contextual click is a right-button press; the runtime routes one as a
// left press, so only the press being routed now can tell.
uint8_t IsCMMClick() { return routingRightButton() ? 1 : 0; }

void formRefresh(WindowObject* w) {
  if (w && w->view) nativePanes().invalidate(w->view->native);
}

void formRefreshRect(WindowObject* w, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!w || !w->view || width <= 0 || height <= 0) return;
  nativePanes().invalidateRect(w->view->native,
                               {int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)});
}

void formSetFocus(WindowObject* w) {
  if (w && w->view) nativePanes().activate(w->view->native);
}

void formMouseCursorSetter(WindowObject* w, int32_t, Object* cursor) {
  if (w) setObject(w->mouseCursor, cursor);
}

int32_t windowMouseXGetter(WindowObject* w, int32_t) {
  int32_t x, y;
  return w && cursorInWindow(w->view, x, y) ? x : 0;
}

int32_t windowMouseYGetter(WindowObject* w, int32_t) {
  int32_t x, y;
  return w && cursorInWindow(w->view, x, y) ? y : 0;
}

// There is no separate window record on this system: the native window
// stands for it, as for WinHWND.
void* windowWindowPtrGetter(WindowObject* w, int32_t) { return w && w->view ? w->view->native : nullptr; }

void windowBalloonHelpSetter(WindowObject* w, int32_t, STRING text) {
  if (w) setText(w->balloonHelp, text);
}

STRING paneStringGetter(ControlObject* c, int32_t offset) { return stringGetter(c, offset); }
void paneStringSetter(ControlObject* c, int32_t offset, STRING value) {
  stringSetter(c, offset, value);
  redraw(c);
}
uint8_t paneBoolGetter(ControlObject* c, int32_t offset) { return load<uint8_t>(c, offset); }
void paneBoolSetter(ControlObject* c, int32_t offset, uint8_t value) {
  store(c, offset, uint8_t(value != 0));
  redraw(c);
}
int32_t paneIntGetter(ControlObject* c, int32_t offset) { return load<int32_t>(c, offset); }
void paneIntSetter(ControlObject* c, int32_t offset, int32_t value) {
  store(c, offset, value);
  redraw(c);
}
Object* paneObjGetter(ControlObject* c, int32_t offset) { return counted(load<Object*>(c, offset)); }
void paneObjSetter(ControlObject* c, int32_t offset, Object* value) {
  if (!c) return;
  objSetter(&c->header, offset, value);
  redraw(c);
}
int16_t paneShortGetter(ControlObject* c, int32_t offset) { return load<int16_t>(c, offset); }
void paneShortSetter(ControlObject* c, int32_t offset, int16_t value) {
  store(c, offset, value);
  redraw(c);
}

void stringInvalidateSetter(ControlObject* c, int32_t offset, STRING value) { paneStringSetter(c, offset, value); }
void boolInvalidateSetter(ControlObject* c, int32_t offset, uint8_t value) { paneBoolSetter(c, offset, value); }
void intInvalidateSetter(ControlObject* c, int32_t offset, int32_t value) { paneIntSetter(c, offset, value); }
void objInvalidateSetter(ControlObject* c, int32_t offset, Object* value) { paneObjSetter(c, offset, value); }

}  // extern "C"
