/*
 * Keeps panes in a tree of parent, first child and sibling links, and keeps the process-wide
 * focus, mouse-capture and painting panes. Every change a pane makes to its native window goes
 * through the current NativePanes. A do-nothing instance stands in until one is installed. A
 * counter rises on every construction, unlink and setBounds, so position indexes elsewhere can
 * tell when to rebuild. Panes are deleted only through release, and the destructor clears any
 * global pointer that still names the dying pane.
 */
#include "ui/pane.h"

#include "ui/windowpane.h"

namespace zv {

namespace {
NativePanes noNativeWindows;
// Always points at a live object, so nativePanes() can dereference it without a check.
NativePanes* native = &noNativeWindows;
SubPane* focused;
SubPane* captured;
SubPane* painting;
bool focusChanged;
uint32_t layoutGeneration;
}  // namespace

uint32_t paneLayoutGeneration() { return layoutGeneration; }

NativePanes& nativePanes() { return *native; }
// Returns the previous instance so a caller, such as a test fixture, can put it back later.
NativePanes* setNativePanes(NativePanes* n) {
  NativePanes* old = native;
  native = n ? n : &noNativeWindows;
  return old;
}

SubPane* focusPane() { return focused; }
SubPane* capturePane() { return captured; }
// Returned by reference so callers can set the painting pane by assigning through it.
SubPane*& drawingPane() { return painting; }
bool takeFocusChanged() {
  const bool was = focusChanged;
  focusChanged = false;
  return was;
}

void setFocus(SubPane* pane) {
  // Setting the same pane again calls neither loseFocus nor takeFocus and leaves the changed flag
  // alone.
  if (pane == focused) return;
  SubPane* old = focused;
  if (old) old->loseFocus();
  // loseFocus runs image code, which may have moved the focus itself.
  if (focused != old) return;
  focused = pane;
  if (pane) pane->takeFocus();
  // Set even when the focus moves to null, so clearing the focus also counts as a change.
  focusChanged = true;
}

void beginTracking(SubPane* pane) {
  captured = pane;
  // Native capture is taken on the root window's handle; when the root is not a WindowPane, only
  // the pane pointer is recorded.
  if (WindowPane* w = pane ? pane->root() : nullptr) nativePanes().capture(w->native);
}

void endTracking() {
  // The native capture is released only when a pane was actually tracked.
  if (!captured) return;
  captured = nullptr;
  nativePanes().releaseCapture();
}

// The count starts at 1, the creator's reference, and the counter rises even for a parentless
// pane. With a parent, retain adds the parent's reference, so creators that keep no pointer
// release their own right away.
SubPane::SubPane(SubPane* p, int32_t tabPanel, Rect16 r) : rect(r), tabPanelIndex(tabPanel) {
  ++layoutGeneration;
  if (!p) return;
  parent = p;
  // The child is appended by walking to the current last child, so creation order is sibling
  // order.
  if (SubPane* last = p->lastChild()) {
    last->nextSibling = this;
    previousSibling = last;
  } else {
    p->firstChild = this;
  }
  retain();  // the parent's
}

SubPane::~SubPane() {
  // The assertion is reported, but the pointer is still cleared so focusPane() never returns a
  // deleted pane.
  if (focused == this) {
    failedAssertion(kDeletingFocusPane);
    focused = nullptr;
  }
  if (painting == this) {
    failedAssertion(kDeletingDrawingPane);
    painting = nullptr;
  }
  if (helpers != 0) failedAssertion(kDeletingPaneWithHelpers);
  // The capture is dropped silently, without telling the native window system.
  if (captured == this) captured = nullptr;
  while (firstChild) firstChild->unlink();
  delete layoutHook;
}

void SubPane::release() {
  // The destructor is protected, so this is the only way a pane is deleted.
  if (--references_ == 0) delete this;
}

void SubPane::unlink() {
  // A pane without a parent holds no parent reference, so nothing is released.
  if (!parent) return;
  ++layoutGeneration;
  if (previousSibling) previousSibling->nextSibling = nextSibling;
  else parent->firstChild = nextSibling;
  if (nextSibling) nextSibling->previousSibling = previousSibling;
  parent = nextSibling = previousSibling = nullptr;
  // This can delete the pane, so nothing may touch its members after this call.
  release();
}

WindowPane* SubPane::root() {
  SubPane* p = this;
  while (p->parent) p = p->parent;
  // Null when the topmost ancestor is not a WindowPane.
  return dynamic_cast<WindowPane*>(p);
}

SubPane* SubPane::lastChild() const {
  SubPane* c = firstChild;
  while (c && c->nextSibling) c = c->nextSibling;
  return c;
}

SubPane* SubPane::childAt(int32_t x, int32_t y) const {
  // Later children count as on top, so the search runs from the last child back and the first
  // visible hit wins.
  for (SubPane* c = lastChild(); c; c = c->previousSibling)
    if (c->isVisible() && c->hits(x, y)) return c;
  return nullptr;
}

bool SubPane::mouseDown(int32_t, int32_t, uint16_t) { return false; }

bool SubPane::rightMouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  // A child's override may recurse into its own children, so the press sinks depth-first until
  // some pane returns true.
  for (SubPane* c = lastChild(); c; c = c->previousSibling)
    if (c->isVisible() && c->hits(x, y) && c->rightMouseDown(x, y, modifiers)) return true;
  return false;
}

void SubPane::mouseDrag(int32_t, int32_t) {}
void SubPane::mouseUp(int32_t, int32_t) {}

void SubPane::mouseMove(int32_t x, int32_t y) {
  // Unlike presses, moves reach every visible child under the point, in creation order.
  for (SubPane* c = firstChild; c; c = c->nextSibling)
    if (c->isVisible() && c->hits(x, y)) c->mouseMove(x, y);
}

void SubPane::setBounds(const Rect16& r, bool redraw) {
  rect = r;
  ++layoutGeneration;
  // The handle may be null; the NativePanes call is made regardless.
  nativePanes().setBounds(native, r, redraw);
}

bool SubPane::keyDown(int32_t, int32_t, uint16_t) { return false; }

bool SubPane::setState(int32_t code) {
  // Children are always handled before this pane. Codes other than the four below only travel
  // down, and the result is always false.
  for (SubPane* c = firstChild; c; c = c->nextSibling) c->setState(code);
  switch (code) {
    case kStateEnable: setEnabled(true, true); break;
    case kStateDisable: setEnabled(false, true); break;
    case kStateShow: setVisible(true); break;
    case kStateHide: setVisible(false); break;
    default: break;
  }
  return false;
}

SubPane* SubPane::defaultButton() {
  // Depth-first in creation order; the first non-null answer ends the search.
  for (SubPane* c = firstChild; c; c = c->nextSibling)
    if (SubPane* b = c->defaultButton()) return b;
  return nullptr;
}

SubPane* SubPane::cancelButton() {
  for (SubPane* c = firstChild; c; c = c->nextSibling)
    if (SubPane* b = c->cancelButton()) return b;
  return nullptr;
}

void SubPane::close() {
  while (SubPane* c = firstChild) {
    // The extra reference keeps the child alive across unlink's release, so release here is what
    // may delete it. Unlinking also advances firstChild, so the loop ends.
    c->retain();
    c->close();
    c->unlink();
    c->release();
  }
  // This runs after the children close, so a focused child has already let go of the focus before
  // its own native window is destroyed.
  if (focused == this) setFocus(nullptr);
  if (captured == this) endTracking();
  if (native) {
    nativePanes().destroy(native);
    // Cleared so a second close does not destroy the handle again.
    native = nullptr;
  }
}

void SubPane::setEnabled(bool e, bool) {
  // An unchanged state returns early, without telling the native window.
  if (enabled == e) return;
  enabled = e;
  if (!e && focused == this) {
    // A disabled pane is also dropped as the window's remembered focus, so reactivating the window
    // cannot hand the focus back to it.
    if (WindowPane* w = root(); w && w->rememberedFocus == this) w->rememberedFocus = nullptr;
    setFocus(nullptr);
  }
  nativePanes().setEnabled(native, e);
}

void SubPane::updateNativeVisibility(bool wasVisible) {
  // Compares the combined visible-and-shown state; only a real change reaches the native window.
  // For example, setVisible(false) on a pane that is not shown changes nothing.
  if (isVisible() == wasVisible) return;
  // The focus is dropped before the native hide, so loseFocus runs while the window is still
  // shown.
  if (!isVisible() && focused == this) setFocus(nullptr);
  nativePanes().show(native, isVisible());
}

void SubPane::setVisible(bool v) {
  const bool was = isVisible();
  visible = v;
  updateNativeVisibility(was);
}

void SubPane::setShown(bool s) {
  const bool was = isVisible();
  shown = s;
  updateNativeVisibility(was);
}

}  // namespace zv
