// The window pane of a language Window: turns pane calls into the events of
// the Window and of its controls, lays the controls out when the window is
// resized, tracks the mouse into and out of controls, and runs the closing
// protocol.
//
// A view holds one reference on its Window object from creation until the
// end of the closing protocol; once closing it raises nothing more.  Views
// are listed newest first; shutdown closes them all.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/windowobjects.h"
#include "ui/windowpane.h"

namespace zv {

class RuntimeViewWindow : public WindowPane {
 public:
  RuntimeViewWindow(WindowObject* window, Rect16 contentBounds, int32_t kind, bool modal);

  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  bool rightMouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  void mouseDrag(int32_t x, int32_t y) override;
  void mouseMove(int32_t x, int32_t y) override;
  void mouseUp(int32_t x, int32_t y) override;
  bool keyDown(int32_t key, int32_t, uint16_t modifiers) override;
  // Raises the window's DropObject with the item.
  void dropObject(Object* item) override;
  void activate() override;
  void deactivate() override;
  void close() override;

  void mouseEnter();
  void mouseExit();
  // The client area now lies at `bounds` (screen coordinates).
  void moved(const Rect16& bounds);
  void resized(const Rect16& bounds);
  SizeLimits sizeLimits() const;
  // CancelClose; true when the window refuses to close.
  bool cancelClose();
  // CancelClose, then the close it allows; true when the window closed.
  bool closeRequest();
  // Raises Paint with g when the window handles it and g is not nil.
  void paint(Object* graphics);

  WindowObject* window;
  bool viewClosing = false;
  bool modal;
  RuntimeViewWindow* nextView = nullptr;

 protected:
  ~RuntimeViewWindow() override;

 private:
  void trackControls(int32_t x, int32_t y);
  // The controls (by collection index) whose panes may hold a point in
  // each cell of a grid over the window: a move looks at one cell's
  // controls and at those the mouse is inside, not at every control.
  const std::vector<int32_t>& controlsNear(int32_t x, int32_t y);
  void forgetInside();
  std::vector<std::vector<int32_t>> cells_;
  int32_t columns_ = 0, rows_ = 0;
  int32_t indexedCount_ = -1;
  uint32_t indexedLayout_ = 0;
  std::vector<Object*> inside_;  // the controls entered, in collection order, each held
  bool closeStarted_ = false;
};

// A control's pane hooked to the control: a drop on the pane raises the
// control's "DropObject", and a control lying inside a canvas is hit only
// where the canvas is.  Holds a reference to the control.
class ControlEventBridge : public PaneHook {
 public:
  explicit ControlEventBridge(ControlObject* control);
  ~ControlEventBridge() override;
  Rect16 hitRect(const SubPane* pane, const Rect16& r) const override;
  void dropObject(SubPane* pane, Object* item) override;

  ControlObject* control;
};

// A bridge reached through another control's pane than its own.
constexpr AssertionSite kBridgeOnOtherControl = internalCheck("runtimeview", 1363);

RuntimeViewWindow* firstView();
int32_t viewCount();
// The topmost modal window that is visible, or null.
RuntimeViewWindow* visibleModalWindow();
// True while a right-button press is being routed.
bool routingRightButton();

// What a window does beyond its panes, filled by the layers that own it.
struct ViewHooks {
  void (*applyMenuBarVisible)(RuntimeViewWindow* view) = nullptr;
  void (*detachMenu)(RuntimeViewWindow* view) = nullptr;
  void (*setControlCursor)(Object* cursor) = nullptr;
  // A Graphics object drawing into the pane's context, and its release;
  // while none can be made, Paint is not raised.
  Object* (*makeGraphics)(SubPane* pane, void* drawingContext) = nullptr;
  // Draws a child pane (a canvas) while its drawingContext is set.
  void (*paintPane)(SubPane* pane) = nullptr;
  // Takes the native window to the whole of its screen, or back to the
  // window's normal bounds.
  void (*applyFullScreen)(RuntimeViewWindow* view, bool on) = nullptr;
};
ViewHooks& viewHooks();

// The key STRING's one character for a virtual key with or without Shift.
char keyCharacter(uint32_t virtualKey, bool shift);

// Names windows (by title) and controls (by name) in the event trace.
void installUiTraceNames();

}  // namespace zv
