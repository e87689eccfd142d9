// Panes: the native view behind every window and control, as a tree.
//
// A pane has a rectangle in its window's client coordinates, a parent, its
// children in creation order and, usually, a native window.  Mouse, key,
// focus and state calls arrive as virtual operations whose defaults pass
// them down the tree; windows and controls override what they answer to.
// The tree itself needs no window system: what a pane does to its native
// window goes through NativePanes, which the Win32 glue fills and tests
// replace with a recording fake.
//
// Panes are reference counted.  A parent holds one reference on each child;
// code that calls out of the runtime while a pane may be closed meanwhile
// holds one of its own, so the pane outlives the call.
#pragma once
#include <cstdint>

#include "base/assertion.h"
#include "ui/geometry.h"

namespace zv {

struct Object;
class SubPane;
class WindowPane;

// Attached to a pane by what owns it (a control's event bridge): may narrow
// where the pane is hit, and receives what is dropped on the pane.  The
// pane deletes its hook.
class PaneHook {
 public:
  virtual ~PaneHook() = default;
  virtual Rect16 hitRect(const SubPane* pane, const Rect16& r) const { (void)pane; return r; }
  virtual void dropObject(SubPane* pane, Object* item) { (void)pane, (void)item; }
};

// What panes ask of the window system.  Every operation is given the
// pane's native handle, which may be null.
class NativePanes {
 public:
  virtual ~NativePanes() = default;
  virtual void show(void* native, bool visible) { (void)native, (void)visible; }
  virtual void setBounds(void* native, const Rect16& r, bool redraw) { (void)native, (void)r, (void)redraw; }
  virtual void setEnabled(void* native, bool enabled) { (void)native, (void)enabled; }
  virtual void destroy(void* native) { (void)native; }
  virtual void capture(void* native) { (void)native; }
  virtual void releaseCapture() {}
  virtual void focus(void* native) { (void)native; }
  virtual void setText(void* native, const char* text) { (void)native, (void)text; }
  virtual void invalidate(void* native) { (void)native; }
  // r is in the native window's client coordinates.
  virtual void invalidateRect(void* native, const Rect16& r) { (void)native, (void)r; }
  // The cursor in the native window's client coordinates; false when there
  // is no window or no cursor.
  virtual bool cursorPosition(void* native, int32_t& x, int32_t& y) { (void)native, x = y = 0; return false; }
  // Gives a standard control the press that was routed through the tree,
  // at (x, y) of its own client area.
  virtual void replayPress(void* native, int32_t x, int32_t y, uint16_t modifiers) {
    (void)native, (void)x, (void)y, (void)modifiers;
  }
  // Brings a top-level window to the front and activates it.
  virtual void activate(void* native) { (void)native; }
};
NativePanes& nativePanes();
// Returns the previous one; null puts back the one that does nothing.
NativePanes* setNativePanes(NativePanes* native);

// Failed assertions of a pane's deletion.
constexpr AssertionSite kDeletingFocusPane = internalCheck("SubPane", 265);
constexpr AssertionSite kDeletingDrawingPane = internalCheck("SubPane", 266);
constexpr AssertionSite kDeletingPaneWithHelpers = internalCheck("SubPane", 267);

// setState codes.
enum PaneState : int32_t {
  kStateEnable = 5,
  kStateDisable = 6,
  kStateShow = 7,
  kStateHide = 8,
  kStateWindowActivated = 1000,
  kStateWindowDeactivated = 1001
};

class SubPane {
 public:
  // Appended as the last child of parent (none for a window's own pane).
  SubPane(SubPane* parent, int32_t tabPanelIndex, Rect16 rect);
  SubPane(const SubPane&) = delete;
  SubPane& operator=(const SubPane&) = delete;

  void retain() { ++references_; }
  void release();

  virtual bool mouseDown(int32_t x, int32_t y, uint16_t modifiers);
  virtual bool rightMouseDown(int32_t x, int32_t y, uint16_t modifiers);
  virtual void mouseDrag(int32_t x, int32_t y);
  virtual void mouseMove(int32_t x, int32_t y);
  virtual void mouseUp(int32_t x, int32_t y);
  virtual void activate() {}
  virtual void deactivate() {}
  virtual bool wantsReturnKey() { return false; }
  virtual bool acceptsTab() { return false; }
  virtual void loseFocus() {}
  virtual void takeFocus() { nativePanes().focus(native); }
  virtual bool canTakeFocus() { return false; }
  virtual void setBounds(const Rect16& r, bool redraw);
  virtual bool keyDown(int32_t key, int32_t, uint16_t modifiers);
  virtual void tabFocus() {}
  virtual bool setState(int32_t code);
  virtual void idle() {}
  // Closes the children, then this pane's native window.
  virtual void close();
  virtual void setEnabled(bool enabled, bool redraw);
  virtual void setVisible(bool visible);
  virtual void setShown(bool shown);
  // The button that Enter or Esc presses: by default the first child's
  // answer, so that a window asks every control.
  virtual SubPane* defaultButton();
  virtual SubPane* cancelButton();
  virtual void press() {}
  // The focus pane's part in menus: a chosen item (a MenuItem) offered
  // first, true when the pane dealt with it; and enabling the items it can
  // serve, before a menu opens.
  virtual bool menuCommand(Object* item) { (void)item; return false; }
  virtual void enableMenus() {}

  virtual void dropObject(Object* item) {
    if (layoutHook) layoutHook->dropObject(this, item);
  }

  // Whether a point hits the pane: its rectangle, as its hook narrows it.
  bool hits(int32_t x, int32_t y) const {
    return (layoutHook ? layoutHook->hitRect(this, rect) : rect).contains(x, y);
  }
  // Counted visible only with both its own flag and the tab page's.
  bool isVisible() const { return visible && shown; }
  WindowPane* root();
  SubPane* lastChild() const;
  // The topmost visible child containing the point, or null.
  SubPane* childAt(int32_t x, int32_t y) const;
  // Takes this pane out of its parent's children (the parent's reference
  // goes with it).
  void unlink();

  Rect16 rect;
  PaneHook* layoutHook = nullptr;
  SubPane* parent = nullptr;
  SubPane* nextSibling = nullptr;
  SubPane* previousSibling = nullptr;
  SubPane* firstChild = nullptr;
  int32_t tabPanelIndex = 0;
  int32_t helpers = 0;  // attached helpers; must be gone before deletion
  bool visible = true, shown = true, enabled = true, created = true, closing = false;
  void* cursor = nullptr;
  void* native = nullptr;
  void* drawingContext = nullptr;

 protected:
  virtual ~SubPane();

 private:
  void updateNativeVisibility(bool wasVisible);
  int32_t references_ = 1;
};

// Advanced whenever a pane is made, moved or taken out of its parent, so
// that what indexes panes by position knows to look again.
uint32_t paneLayoutGeneration();

// The pane with the keyboard focus, the pane that took the mouse press and
// now receives drags, and the pane painting now.
SubPane* focusPane();
SubPane* capturePane();
SubPane*& drawingPane();
// A focus-changed flag for the event loop; reading it clears it.
bool takeFocusChanged();

void setFocus(SubPane* pane);
void beginTracking(SubPane* pane);
void endTracking();

}  // namespace zv
