/*
 * Connects the pane tree to image objects: pane callbacks on a window or control raise that
 * object's events through findEventHandler and callImage, and nothing happens when no handler
 * exists. Each view locks its window object and joins a global list of views, and a modal view
 * also joins a modal stack. Mouse moves use a grid of control indices, rebuilt when the control
 * count or pane layout changes, to raise enter, move and exit events. Once close sets viewClosing,
 * every event handler returns early, and close itself runs once, releasing the list's and its own
 * references.
 */
#include "ui/runtimeview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "objects/builtins.h"
#include "objects/cleanup.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "ui/uiclasses.h"

namespace zv {

namespace {

// Linked through nextView, newest first; close unlinks the view and releases the list's reference.
RuntimeViewWindow* views;
std::vector<RuntimeViewWindow*> modalStack;  // topmost last
// True only during the nested mouseDown of a right press; the cleanup scope also clears it if that
// call unwinds.
bool rightButton;
ViewHooks hooks;

// Raising an event: find the handler, trace it, call it.  No handler counts
// as False.
uint32_t raise(Object* o, EventDeclaration* e) {
  void* h = findEventHandler(o, e);
  // A missing handler returns 0 and is not traced.
  if (!h) return 0;
  traceEvent(o, e, "");
  return callImage(h, o);
}

uint32_t raise(Object* o, EventDeclaration* e, int32_t x, int32_t y) {
  void* h = findEventHandler(o, e);
  if (!h) return 0;
  // The argument text is built only when tracing is on.
  if (eventTraceOn()) traceEvent(o, e, std::to_string(x) + ", " + std::to_string(y));
  return callImage(h, o, reinterpret_cast<void*>(intptr_t(x)), reinterpret_cast<void*>(intptr_t(y)));
}

// An event with one object argument, traced as `shown`.
void raiseWith(Object* o, EventDeclaration* e, const char* shown, Object* argument) {
  void* h = findEventHandler(o, e);
  if (!h) return;
  traceEvent(o, e, shown);
  callImage(h, o, argument);
}

// Only the low byte of a handler's result counts, so 0x100 reads as False.
bool boolean(uint32_t result) { return uint8_t(result) != 0; }

int32_t controlCount(WindowObject* w) { return w->controls ? collectionCount(w->controls) : 0; }

// The i-th control (from 1) with a reference for the caller, or null.
ControlObject* controlAt(WindowObject* w, int32_t i) {
  // The item comes back locked; every caller here unlocks it.
  return reinterpret_cast<ControlObject*>(collectionIdxItem(w->controls, i));
}

bool isCanvas(const Object* o) {
  static ClassRecord* canvas;
  // The lookup is retried while it still returns null.
  if (!canvas) canvas = builtinClass("Canvas");
  return canvas && objectIsa(o, canvas);
}

bool paneHolds(const ControlObject* c, int32_t x, int32_t y) {
  return c->pane && c->pane->isVisible() && c->pane->hits(x, y);
}

void clearRightButton(void*) { rightButton = false; }

}  // namespace

ControlEventBridge::ControlEventBridge(ControlObject* c) : control(c) { lockObject(&c->header); }

ControlEventBridge::~ControlEventBridge() { unlockObject(&control->header); }

Rect16 ControlEventBridge::hitRect(const SubPane*, const Rect16& r) const {
  // Without a canvas the rectangle stays as it is; otherwise it is clipped to the canvas bounds.
  // For example, r {10,10,50,50} clipped by canvas {20,0,40,100} gives {20,10,40,50}.
  if (!control->canvas) return r;
  const Rect16& c = reinterpret_cast<const ControlObject*>(control->canvas)->bounds;
  Rect16 clipped{std::max(r.top, c.top), std::max(r.left, c.left), std::min(r.bottom, c.bottom),
                 std::min(r.right, c.right)};
  // A clip with no overlap returns an empty rectangle, so the pane hits nothing.
  if (clipped.bottom < clipped.top || clipped.right < clipped.left) return {};
  return clipped;
}

void ControlEventBridge::dropObject(SubPane* pane, Object* item) {
  // A bridge asked about another pane reports an assertion and raises nothing.
  if (pane != control->pane) {
    failedAssertion(kBridgeOnOtherControl);
    return;
  }
  if (item) raiseWith(&control->header, events::Control_DropObject, "", item);
}

RuntimeViewWindow* firstView() { return views; }
int32_t viewCount() {
  int32_t n = 0;
  for (RuntimeViewWindow* v = views; v; v = v->nextView) ++n;
  return n;
}
bool routingRightButton() { return rightButton; }
ViewHooks& viewHooks() { return hooks; }

RuntimeViewWindow* visibleModalWindow() {
  // Searches from the newest modal view and skips any whose pane or window object is hidden.
  for (auto it = modalStack.rbegin(); it != modalStack.rend(); ++it)
    if ((*it)->isVisible() && (*it)->window && (*it)->window->visible) return *it;
  return nullptr;
}

RuntimeViewWindow::RuntimeViewWindow(WindowObject* w, Rect16 contentBounds, int32_t kind, bool isModal)
    : WindowPane(contentBounds, kind), window(w), modal(isModal) {
  // The lock is held for the view's lifetime and released at the end of close; w->view is the back
  // pointer that close clears.
  lockObject(&w->header);
  w->view = this;
  w->bounds = w->lastBounds = contentBounds;
  nextView = views;
  views = this;
  if (modal) modalStack.push_back(this);
  addNamedAttribute("RuntimeViewWindow", 1);
}

RuntimeViewWindow::~RuntimeViewWindow() {
  // Removing the view again here does nothing when close already removed it.
  std::erase(modalStack, this);
  forgetInside();
}

bool RuntimeViewWindow::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  if (viewClosing) return false;
  for (SubPane* c = lastChild(); c; c = c->previousSibling)
    if (c->isVisible() && c->hits(x, y) && c->mouseDown(x, y, modifiers)) return true;
  // A child's handler may have closed the view, so the flag is checked again before the window's
  // event.
  if (viewClosing) return false;
  if (!boolean(raise(&window->header, events::Window_MouseDown, x, y))) return false;
  // The window captures the mouse only when its MouseDown handler returns True, so drags and the
  // release reach it.
  beginTracking(this);
  return true;
}

bool RuntimeViewWindow::rightMouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  rightButton = true;
  CleanupScope scope(clearRightButton, nullptr);
  const bool handled = mouseDown(x, y, modifiers);
  rightButton = false;
  return handled;
}

void RuntimeViewWindow::mouseDrag(int32_t x, int32_t y) {
  if (!viewClosing) raise(&window->header, events::Window_MouseDrag, x, y);
}

void RuntimeViewWindow::mouseUp(int32_t x, int32_t y) {
  if (!viewClosing) raise(&window->header, events::Window_MouseUp, x, y);
}

void RuntimeViewWindow::dropObject(Object* item) {
  if (!viewClosing && item) raiseWith(&window->header, events::Window_DropObject, "", item);
}

namespace {
constexpr int32_t kCellShift = 6;  // 64-pixel cells
const std::vector<int32_t> kNoControls;
}  // namespace

const std::vector<int32_t>& RuntimeViewWindow::controlsNear(int32_t x, int32_t y) {
  const int32_t n = controlCount(window);
  // The grid is rebuilt only when the control count or the pane layout counter differs from when
  // it was last built.
  if (n != indexedCount_ || paneLayoutGeneration() != indexedLayout_) {
    indexedCount_ = n;
    indexedLayout_ = paneLayoutGeneration();
    // The extent starts at 1, so the grid always has at least one cell.
    int32_t right = 1, bottom = 1;
    for (int32_t i = 1; i <= n; ++i) {
      ControlObject* c = controlAt(window, i);
      if (c && c->pane) right = std::max<int32_t>(right, c->pane->rect.right), bottom = std::max<int32_t>(bottom, c->pane->rect.bottom);
      unlockObject(&c->header);
    }
    // A rightmost edge of 130 gives ((130 - 1) >> 6) + 1 = 3 columns.
    columns_ = ((right - 1) >> kCellShift) + 1;
    rows_ = ((bottom - 1) >> kCellShift) + 1;
    cells_.assign(size_t(columns_) * size_t(rows_), {});
    for (int32_t i = 1; i <= n; ++i) {
      ControlObject* c = controlAt(window, i);
      // Controls with empty or inverted rectangles are left out of every cell.
      if (c && c->pane && c->pane->rect.right > c->pane->rect.left && c->pane->rect.bottom > c->pane->rect.top) {
        const Rect16& r = c->pane->rect;
        // Left and top clamp to cell 0; right and bottom are exclusive, so a rectangle from 70 to
        // 130 covers cells 1 and 2.
        const int32_t x0 = std::max(0, r.left >> kCellShift), x1 = (r.right - 1) >> kCellShift;
        const int32_t y0 = std::max(0, r.top >> kCellShift), y1 = (r.bottom - 1) >> kCellShift;
        for (int32_t cy = y0; cy <= y1; ++cy)
          for (int32_t cx = x0; cx <= x1; ++cx) cells_[size_t(cy) * size_t(columns_) + size_t(cx)].push_back(i);
      }
      unlockObject(&c->header);
    }
  }
  if (x < 0 || y < 0) return kNoControls;
  const int32_t cx = x >> kCellShift, cy = y >> kCellShift;
  // Points beyond the grid, or at negative coordinates, have no controls.
  if (cx >= columns_ || cy >= rows_) return kNoControls;
  // The returned list is valid only until the next rebuild, which is why trackControls copies it.
  return cells_[size_t(cy) * size_t(columns_) + size_t(cx)];
}

void RuntimeViewWindow::forgetInside() {
  std::vector<Object*> held;
  // The list is emptied before any unlock runs, and the locks it held are then released.
  held.swap(inside_);
  for (Object* o : held) unlockObject(o);
}

void RuntimeViewWindow::trackControls(int32_t x, int32_t y) {
  // Every exit before any enter: a move from one control onto an
  // overlapping one leaves the first before it enters the second.
  std::vector<Object*> wasInside;
  wasInside.swap(inside_);
  for (Object* o : wasInside) {
    auto* c = reinterpret_cast<ControlObject*>(o);
    // Exits are raised only for controls whose flag is set and whose pane no longer holds the
    // point; the cursor is reset first.
    if (!viewClosing && c->mouseInside && !paneHolds(c, x, y)) {
      if (hooks.setControlCursor) hooks.setControlCursor(nullptr);
      c->mouseInside = 0;
      raise(o, events::RectControl_MouseExit);
    }
  }
  // Handlers may add or remove controls: the candidates are copied.
  const std::vector<int32_t> near = controlsNear(x, y);
  for (int32_t i : near) {
    if (viewClosing) break;
    ControlObject* c = controlAt(window, i);
    if (c && paneHolds(c, x, y)) {
      if (!c->mouseInside) {
        if (hooks.setControlCursor) hooks.setControlCursor(c->mouseCursor);
        c->mouseInside = 1;
        raise(&c->header, events::RectControl_MouseEnter);
      }
      if (!viewClosing) {
        // A canvas gets coordinates relative to its own bounds: x 100 over a canvas at left 40
        // arrives as 60.
        if (isCanvas(&c->header)) raise(&c->header, events::RectControl_MouseMove, x - c->bounds.left, y - c->bounds.top);
        else raise(&c->header, events::RectControl_MouseMove, x, y);
      }
    }
    // A control still inside keeps the reference controlAt gave, for the next move's exit check.
    if (c && c->mouseInside) inside_.push_back(&c->header);  // keeps the reference controlAt gave
    else unlockObject(&c->header);
  }
  for (Object* o : wasInside) {
    // An old entry still flagged but not found again in this cell stays listed with its reference.
    // Any other old entry's reference is dropped.
    if (reinterpret_cast<ControlObject*>(o)->mouseInside && std::find(inside_.begin(), inside_.end(), o) == inside_.end()) {
      inside_.push_back(o);  // still inside by the flag (a hidden pane's exit was not raised meanwhile)
      continue;
    }
    unlockObject(o);
  }
}

void RuntimeViewWindow::mouseMove(int32_t x, int32_t y) {
  if (viewClosing) return;
  // The extra reference keeps the view alive if a handler closes it during tracking.
  retain();
  trackControls(x, y);
  if (!viewClosing) raise(&window->header, events::Window_MouseMove, x, y);
  release();
}

void RuntimeViewWindow::mouseEnter() {
  if (!viewClosing) raise(&window->header, events::Window_MouseEnter);
}

void RuntimeViewWindow::mouseExit() {
  if (viewClosing) return;
  WindowObject* w = window;
  const int32_t n = controlCount(w);
  // Every control with the flag set gets its exit, not just those in the grid, until a handler
  // closes the view.
  for (int32_t i = 1; i <= n && !viewClosing; ++i) {
    ControlObject* c = controlAt(w, i);
    if (c && c->mouseInside) {
      c->mouseInside = 0;
      raise(&c->header, events::RectControl_MouseExit);
    }
    unlockObject(&c->header);
  }
  forgetInside();
  if (!viewClosing) raise(&w->header, events::Window_MouseExit);
}

bool RuntimeViewWindow::keyDown(int32_t key, int32_t, uint16_t modifiers) {
  // Once the view is closing, keys count as handled and go nowhere else.
  if (viewClosing) return true;
  // Without a handler the key is unhandled and no string is made.
  if (!findEventHandler(&window->header, events::Window_KeyDown)) return false;
  const char ch = keyCharacter(uint32_t(key), (modifiers & 0x0200) != 0);
  STRING text = stringMake(&ch, 1);
  if (eventTraceOn()) traceEvent(&window->header, events::Window_KeyDown, "\"" + std::string(1, ch) + "\"");
  const bool handled = boolean(callImage(findEventHandler(&window->header, events::Window_KeyDown), &window->header, text));
  stringUnlock(text);
  // A handler that closes the view also makes the key count as handled.
  return handled || viewClosing;
}

void RuntimeViewWindow::activate() {
  if (hooks.applyMenuBarVisible) hooks.applyMenuBarVisible(this);
  if (!viewClosing) raise(&window->header, events::Window_Activate);
  // The base activation, which sets the focus, runs after the Activate event and only if that
  // event did not close the view.
  if (!viewClosing) WindowPane::activate();
}

void RuntimeViewWindow::deactivate() {
  // The base deactivation runs before the event, so the focus is already released when the handler
  // runs.
  WindowPane::deactivate();
  if (!viewClosing) raise(&window->header, events::Window_Deactivate);
}

void RuntimeViewWindow::moved(const Rect16& bounds) {
  window->bounds = bounds;
  if (!viewClosing) raise(&window->header, events::Window_Moved);
}

void RuntimeViewWindow::resized(const Rect16& bounds) {
  WindowObject* w = window;
  // The change is measured against the last size: a width going from 300 to 340 gives dx 40.
  const int32_t dx = bounds.width() - w->lastBounds.width();
  const int32_t dy = bounds.height() - w->lastBounds.height();
  w->lastBounds = w->bounds = bounds;
  // The pane's own rectangle is in client coordinates, so its origin stays at 0,0.
  rect = {0, 0, int16_t(bounds.height()), int16_t(bounds.width())};
  const int32_t n = controlCount(w);
  for (int32_t i = 1; i <= n && !viewClosing; ++i) {
    ControlObject* c = controlAt(w, i);
    // Only controls locked to the right or bottom edge can move or grow, so the others are
    // skipped.
    if (c && (c->lockRight || c->lockBottom)) {
      lockResize(c->bounds, {c->lockLeft != 0, c->lockTop != 0, c->lockRight != 0, c->lockBottom != 0}, dx, dy);
      if (c->pane) c->pane->setBounds(c->bounds, true);
    }
    unlockObject(&c->header);
  }
  if (!viewClosing) raise(&w->header, events::Window_Resized);
}

SizeLimits RuntimeViewWindow::sizeLimits() const {
  return {window->minWidth, window->minHeight, window->maxWidth, window->maxHeight};
}

bool RuntimeViewWindow::cancelClose() {
  return !viewClosing && boolean(raise(&window->header, events::Window_CancelClose));
}

bool RuntimeViewWindow::closeRequest() {
  // A Window_CancelClose handler that returns True stops the close, and the request reports false.
  if (viewClosing || cancelClose()) return false;
  close();
  return true;
}

void RuntimeViewWindow::paint(Object* graphics) {
  if (!viewClosing && graphics) raiseWith(&window->header, events::Window_Paint, "g", graphics);
}

void RuntimeViewWindow::close() {
  // Handlers raised during close may call close again; this flag makes those calls return.
  if (closeStarted_) return;
  closeStarted_ = true;
  // Held until the final release, which may delete the view.
  retain();
  WindowObject* w = window;
  const int32_t n = controlCount(w);
  for (int32_t i = 1; i <= n; ++i) {
    ControlObject* c = controlAt(w, i);
    // A control losing its pane's focus loses it before its Close handler runs.
    if (c && c->pane && focusPane() == c->pane) setFocus(nullptr);
    if (c) raise(&c->header, events::Control_Close);
    unlockObject(&c->header);
  }
  raise(&w->header, events::Window_Close);
  // Set only after every Close event, so those handlers run; other events are suppressed from here
  // on.
  viewClosing = true;
  forgetInside();
  closing = true;
  if (w->controls)
    for (int32_t i = collectionCount(w->controls); i >= 1; --i) collectionIdxRemove(w->controls, i);
  if (hooks.detachMenu) hooks.detachMenu(this);
  // Closes the child panes and destroys the native window.
  WindowPane::close();
  std::erase(modalStack, this);
  for (RuntimeViewWindow** p = &views; *p; p = &(*p)->nextView)
    if (*p == this) {
      *p = nextView;
      release();  // the list's reference
      break;
    }
  w->view = nullptr;
  unlockObject(&w->header);
  release();
}

char keyCharacter(uint32_t vk, bool shift) {
  // Letters come out lower case unless Shift is held: key 75 becomes 'k', or 'K' with Shift.
  if (vk >= 'A' && vk <= 'Z') return char(shift ? vk : vk + 32);
  switch (vk) {
    case 33: return 11;   // PgUp
    case 34: return 12;   // PgDn
    case 35: return 4;    // End
    case 36: return 1;    // Home
    case 37: return 28;   // Left
    case 38: return 30;   // Up
    case 39: return 29;   // Right
    case 40: return 31;   // Down
    case 46: return 127;  // Del
    case 47: return 5;    // Help
    // Other codes pass through truncated to a char.
    default: return char(vk);
  }
}

namespace {

bool nameUiObject(const Object* o, std::string& name) {
  static ClassRecord* windowClass;
  static ClassRecord* controlClass;
  if (!windowClass) windowClass = builtinClass("Window");
  if (!controlClass) controlClass = builtinClass("Control");
  if (windowClass && objectIsa(o, windowClass)) {
    name = stringCView(reinterpret_cast<const WindowObject*>(o)->title);
    return true;
  }
  if (controlClass && objectIsa(o, controlClass)) {
    const auto* c = reinterpret_cast<const ControlObject*>(o);
    name = stringCView(c->name);
    // A control with an index shows it after the name, so a control named X at index 2 traces as
    // X(2).
    if (c->index != kNoControlIndex) name += "(" + std::to_string(c->index) + ")";
    return true;
  }
  return false;
}

}  // namespace

// Registers the namer, so traces name windows by title and controls by name.
void installUiTraceNames() { addEventTraceNamer(nameUiObject); }

}  // namespace zv
