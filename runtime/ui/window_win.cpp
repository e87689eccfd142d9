/*
 * Binds the runtime's windows, panes and standard controls to Win32: it registers the window
 * classes, creates top-level, MDI-child and pane windows, and routes their messages into the pane
 * objects. Each window of this module's classes keeps its pane in its first extra word, set on
 * WM_NCCREATE. Each subclassed standard control keeps its ControlPane in a window property. So
 * every procedure finds its pane from the HWND alone. A press is routed through the pane tree from
 * the root before the control's own procedure sees it, and routingPress keeps the replayed press
 * from being routed again. mdiFrame and mdiClient are shared by the whole file: while they are
 * set, document windows open as MDI children and the frame's keys reach only menu shortcuts.
 */
#include "ui/window_win.h"

#include <windowsx.h>

#include <vector>

#include "base/platform.h"
#include "base/process.h"
#include "objects/cleanup.h"
#include "ui/controlpane.h"
#include "ui/menubar.h"
#include "ui/menubar_win.h"
#include "ui/menubarhiding.h"
#include "ui/shortcuts.h"
#include "ui/windowkind.h"
#include "ui/windowservices.h"

namespace zv {

namespace {

constexpr char kWindowClass[] = "ZVWindow";
constexpr char kPaneClass[] = "ZV_Pane";
constexpr char kMdiFrameClass[] = "ZV_MDIFRAME";
constexpr char kMdiChildClass[] = "ZV_MDICHILD";
constexpr int kWindowIcon = 102;
// The MDI client gets this as its first child identifier and numbers its child windows upward from
// it.
constexpr UINT kFirstMdiChildId = 3000;
// WS_CHILD, WS_VISIBLE, WS_CLIPCHILDREN, WS_VSCROLL, WS_HSCROLL.
constexpr DWORD kMdiClientStyle = 0x52300000;

// MDI mode: the frame, its client, and what the frame asks of the event
// loop when the user closes it.
HWND mdiFrame;
// A non-null client marks MDI mode for clientBounds, openWindow, viewProc's mouse moves and
// openMdiChild; WM_DESTROY on the frame clears it together with mdiFrame.
HWND mdiClient;
// This is copied in by createMdiFrame. The frame's WM_CLOSE calls mayQuit and then endLoop, and
// skips either one when it is unset.
MdiQuit mdiQuit;

// Before the first activation the system's WM_MOVE and WM_SIZE describe a
// window still being laid out, not a user's move.
bool activatedOnce;
// Set while a press is routed through the pane tree, so that the press a
// control replays to its own procedure is not routed again.
bool routingPress;
// The press being routed: its button word (a right press is replayed as a
// left one) and the standard control it came to.
UINT pressWord = WM_LBUTTONDOWN;
// This starts at -1,-1, so any first cursor position other than that counts as a move in
// pollMouse.
POINT lastCursor = {-1, -1};
constexpr char kInstanceProperty[] = "ZVInstance";

// Returns the ControlPane that subclassControl stored on the control. It is null for a null handle
// and for any window that was never subclassed or has since been unsubclassed.
ControlPane* instanceOf(HWND h) { return h ? static_cast<ControlPane*>(GetPropA(h, kInstanceProperty)) : nullptr; }
// This is the view that last got MouseEnter. It can outlive its view, so pollMouse checks it
// against the open views before using it.
RuntimeViewWindow* entered;
// One brush is reused for WM_CTLCOLOR replies: each reply deletes the previous brush before it
// makes a new one, so only the latest stays alive.
HBRUSH staticBrush;

// Extra word 0 of ZVWindow, ZV_MDICHILD and ZV_Pane windows holds the pane. It is null before
// WM_NCCREATE and after Win32Panes::destroy clears it.
WindowPane* paneOfWindow(HWND h) { return reinterpret_cast<WindowPane*>(GetWindowLongPtrA(h, 0)); }

// Screen coordinates, or the MDI client's for an MDI child.
Rect16 clientBounds(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  POINT origin = {0, 0};
  ClientToScreen(h, &origin);
  // An MDI child is placed in the MDI client's coordinates, so its origin is converted from screen
  // coordinates into the client's.
  if (mdiClient && GetParent(h) == mdiClient) ScreenToClient(mdiClient, &origin);
  // Rect16 is ordered top, left, bottom, right. For example, a 200×100 client whose origin is at
  // screen (50,30) gives {30,50,130,250}.
  return {int16_t(origin.y), int16_t(origin.x), int16_t(origin.y + r.bottom), int16_t(origin.x + r.right)};
}

// Turns a content rectangle into the outer window rectangle that the window's current style,
// extended style and menu bar need, ready for MoveWindow or SetWindowPos.
RECT outerRect(HWND h, const Rect16& content) {
  RECT r = {content.left, content.top, content.right, content.bottom};
  const DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
  // A child's "menu" is its identifier.
  AdjustWindowRectEx(&r, style, !(style & WS_CHILD) && GetMenu(h) != nullptr, DWORD(GetWindowLongA(h, GWL_EXSTYLE)));
  return r;
}

// GetKeyState is negative while a key is down, as of the message being handled. Either Windows key
// counts as Command.
uint16_t liveModifiers() {
  uint16_t m = 0;
  if (GetKeyState(VK_CONTROL) < 0) m |= kModControl;
  if (GetKeyState(VK_SHIFT) < 0) m |= kModShift;
  if (GetKeyState(VK_MENU) < 0) m |= kModAlt;
  if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) m |= kModCommand;
  return m;
}

// Mouse messages' flags carry only Control and Shift, so presses never report Alt or Command.
uint16_t keyFlagModifiers(WPARAM flags) {
  return uint16_t(((flags & MK_CONTROL) ? kModControl : 0) | ((flags & MK_SHIFT) ? kModShift : 0));
}

class Win32Panes : public NativePanes {
 public:
  // Hiding is the same for every window. A child is just shown, while a top-level window is
  // restored to its normal size and raised.
  void show(void* n, bool visible) override {
    HWND h = static_cast<HWND>(n);
    if (!h) return;
    if (!visible) {
      ShowWindow(h, SW_HIDE);
    } else if (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) {
      ShowWindow(h, SW_SHOW);
    } else {
      ShowWindow(h, SW_SHOWNORMAL);
      BringWindowToTop(h);
    }
  }
  void setBounds(void* n, const Rect16& r, bool redraw) override {
    HWND h = static_cast<HWND>(n);
    if (!h) return;
    // A child's rectangle is in its window's coordinates; its native
    // parent may be another pane, so go through the screen.
    HWND top = GetAncestor(h, GA_ROOT);
    POINT p = {r.left, r.top};
    ClientToScreen(top, &p);
    ScreenToClient(GetParent(h), &p);
    // Worked example: r at left 10, top 20 inside a window whose client is at screen (100,200)
    // becomes (110,220) on screen, and then the parent's client coordinates.
    MoveWindow(h, p.x, p.y, r.width(), r.height(), redraw);
  }
  void setEnabled(void* n, bool enabled) override {
    if (n) EnableWindow(static_cast<HWND>(n), enabled);
  }
  void destroy(void* n) override {
    HWND h = static_cast<HWND>(n);
    if (!h) return;
    // The procedures must find no pane in what the destruction sends.
    char cls[16];
    GetClassNameA(h, cls, sizeof cls);
    // The control gets its own procedure back before anything else, so the messages that
    // destruction sends skip subclassProc.
    if (ControlPane* control = instanceOf(h)) unsubclassControl(control);
    const bool mdiChild = lstrcmpiA(cls, kMdiChildClass) == 0;
    // Only this module's classes reserve the extra word, so it is cleared only for them.
    if (mdiChild || lstrcmpiA(cls, kWindowClass) == 0 || lstrcmpiA(cls, kPaneClass) == 0) SetWindowLongPtrA(h, 0, 0);
    // An MDI child must be destroyed through its client with WM_MDIDESTROY, so that the client's
    // list of children stays correct.
    if (mdiChild && mdiClient) SendMessageA(mdiClient, WM_MDIDESTROY, WPARAM(h), 0);
    else DestroyWindow(h);
  }
  void capture(void* n) override {
    if (n) SetCapture(static_cast<HWND>(n));
  }
  void releaseCapture() override { ReleaseCapture(); }
  void focus(void* n) override {
    if (n) SetFocus(static_cast<HWND>(n));
  }
  void setText(void* n, const char* text) override {
    if (n) SetWindowTextA(static_cast<HWND>(n), text);
  }
  void invalidate(void* n) override {
    if (n) InvalidateRect(static_cast<HWND>(n), nullptr, TRUE);
  }
  void invalidateRect(void* n, const Rect16& r) override {
    const RECT area = {r.left, r.top, r.right, r.bottom};
    if (n) InvalidateRect(static_cast<HWND>(n), &area, TRUE);
  }
  // On failure x and y are 0 and the result is false. On success they are n's client coordinates.
  bool cursorPosition(void* n, int32_t& x, int32_t& y) override {
    POINT p;
    x = y = 0;
    if (!n || !GetCursorPos(&p) || !ScreenToClient(static_cast<HWND>(n), &p)) return false;
    x = p.x, y = p.y;
    return true;
  }
  // Hands the press straight to the control's original procedure. It arrives as the left press or
  // left double click recorded in pressWord, with Control and Shift flags. A window that is not
  // subclassed gets nothing.
  void replayPress(void* n, int32_t x, int32_t y, uint16_t modifiers) override {
    HWND h = static_cast<HWND>(n);
    ControlPane* control = instanceOf(h);
    if (!control || !control->previousProcedure) return;
    const WPARAM keys = ((modifiers & kModControl) ? MK_CONTROL : 0) | ((modifiers & kModShift) ? MK_SHIFT : 0);
    CallWindowProcA(reinterpret_cast<WNDPROC>(control->previousProcedure), h, pressWord, keys, MAKELPARAM(x, y));
  }
  void activate(void* n) override {
    if (!n) return;
    BringWindowToTop(static_cast<HWND>(n));
    SetActiveWindow(static_cast<HWND>(n));
  }
};

Win32Panes win32Panes;

class Win32Shell : public Shell {
 public:
  void* findTaskbar() override {
    // The tray window is looked up first by its wide-character class name and then by its narrow
    // one.
    HWND h = FindWindowW(L"SHELL_TRAYWND", nullptr);
    return h ? h : FindWindowA("SHELL_TRAYWND", nullptr);
  }
  // Asynchronous: the taskbar is another process's window, and a busy
  // shell must not keep this process from ending.
  void showTaskbar(void* t, bool visible) override {
    ShowWindowAsync(static_cast<HWND>(t), visible ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  void* menuOf(void* w) override { return GetMenu(static_cast<HWND>(w)); }
  void setMenu(void* w, void* menu) override { SetMenu(static_cast<HWND>(w), static_cast<HMENU>(menu)); }
};

Win32Shell win32Shell;

// Callback for EnumDisplayMonitors. It appends each monitor's full rectangle, not the work area,
// and skips a monitor whose information can't be read. Returning TRUE keeps the enumeration going.
BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<Rect32>*>(list)->push_back(
        {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom});
  return TRUE;
}

std::vector<Rect32> screenRects() {
  std::vector<Rect32> screens;
  EnumDisplayMonitors(nullptr, nullptr, addMonitor, LPARAM(&screens));
  // When no monitor was enumerated, one rectangle made from the primary screen's metrics is used,
  // so the list is never empty.
  if (screens.empty()) screens.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  return screens;
}

// The client area goes to `content`; the frame follows from the style.
void placeClient(HWND h, const Rect16& content) {
  const RECT outer = outerRect(h, content);
  SetWindowPos(h, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Turning full screen on strips the style with kFullScreenStyleMask and sets the bounds to the
// screen that screenForFrame picks for the current frame. Turning it off restores the kind's style
// and normalBounds. placeClient's SWP_FRAMECHANGED makes the new style take effect.
void applyFullScreen(RuntimeViewWindow* view, bool on) {
  HWND h = static_cast<HWND>(view->native);
  if (!h) return;
  WindowObject* w = view->window;
  const uint32_t style = uint32_t(GetWindowLongA(h, GWL_STYLE));
  if (on) {
    RECT frame;
    GetWindowRect(h, &frame);
    const std::vector<Rect32> screens = screenRects();
    const Rect32 s = screens[size_t(screenForFrame({frame.left, frame.top, frame.right, frame.bottom}, screens))];
    SetWindowLongA(h, GWL_STYLE, LONG(style & kFullScreenStyleMask));
    w->bounds = {int16_t(s.top), int16_t(s.left), int16_t(s.bottom), int16_t(s.right)};
  } else {
    SetWindowLongA(h, GWL_STYLE, LONG(restoredStyle(style, view->kind, w->growIcon)));
    w->bounds = w->normalBounds;
  }
  placeClient(h, w->bounds);
}

// BeginPaint and EndPaint always pair, even when nothing is drawn, so the region is validated and
// WM_PAINT stops. While painting, the view is retained and set as drawingPane, and its
// drawingContext holds the DC; all of this is undone before release.
void paintView(HWND h, RuntimeViewWindow* view) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (view && !view->viewClosing && viewHooks().makeGraphics) {
    view->retain();
    drawingPane() = view;
    view->drawingContext = dc;
    Object* g = viewHooks().makeGraphics(view, dc);
    view->paint(g);
    unlockObject(g);
    view->drawingContext = nullptr;
    drawingPane() = nullptr;
    view->release();
  }
  EndPaint(h, &ps);
}

void clampToLimits(RuntimeViewWindow* view, HWND h, WPARAM edge, RECT* r) {
  const SizeLimits limits = view->sizeLimits();
  // When all four limits are zero, the size is not limited and the rectangle stays as it is.
  if (!limits.minWidth && !limits.minHeight && !limits.maxWidth && !limits.maxHeight) return;
  FrameMetrics frame{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), 0, 0};
  // A floating window adds a small caption and a plain box adds none. Every other kind adds the
  // normal caption, and a menu bar counts only when the window has one.
  if (view->kind == kFloatingKind) frame.caption = GetSystemMetrics(SM_CYSMCAPTION);
  else if (view->kind != kPlainBoxKind) frame.caption = GetSystemMetrics(SM_CYCAPTION);
  if (GetMenu(h)) frame.menu = GetSystemMetrics(SM_CYMENU);
  Rect32 outer{r->left, r->top, r->right, r->bottom};
  clampSizing(outer, int32_t(edge), limits, frame);
  *r = {outer.left, outer.top, outer.right, outer.bottom};
}

// A button released: the pane that took the press gets its MouseUp.  A
// pane's own window reports the point in the pane's coordinates.
void endPress(int32_t x, int32_t y, bool inPane) {
  SubPane* p = capturePane();
  if (!p) return;
  // The pane stays retained while endTracking ends the capture and mouseUp runs.
  p->retain();
  endTracking();
  // Worked example: a release at (5,5) on a pane whose rect starts at left 40, top 10 reaches
  // mouseUp as (45,15) in window coordinates.
  if (inPane) p->mouseUp(x + p->rect.left, y + p->rect.top);
  else p->mouseUp(x, y);
  p->release();
}

// What standard controls tell their parent goes back to their panes;
// commands without a control are menu commands.  True when the message is
// done with (result set).
bool commonControlStep(UINT m, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (m) {
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // Only owner-drawn list boxes that have a pane are drawn here; every other item goes on to
      // default processing.
      ControlPane* p = item && item->CtlType == ODT_LISTBOX ? instanceOf(item->hwndItem) : nullptr;
      if (!p) return false;
      p->drawItem(item);
      result = 1;
      return true;
    }
    case WM_NOTIFY:
      if (ControlPane* p = lp ? instanceOf(reinterpret_cast<NMHDR*>(lp)->hwndFrom) : nullptr)
        p->notify(reinterpret_cast<void*>(lp));
      // Notifications reach the pane, but the message still goes on to the default procedure.
      return false;
    case WM_COMMAND:
      // A control's notification carries its handle in lp. A zero lp means a menu or accelerator
      // command, and its low word is the item identifier.
      if (lp) {
        if (ControlPane* p = instanceOf(HWND(lp))) p->command(HIWORD(wp));
      } else if (shortcutActions().runMenuCommand) {
        shortcutActions().runMenuCommand(LOWORD(wp));
      }
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // For a window's own scroll bars lp is null, instanceOf returns null and nothing is routed.
      if (ControlPane* p = instanceOf(HWND(lp))) {
        if (m == WM_HSCROLL) p->hScroll(LOWORD(wp));
        else p->vScroll(LOWORD(wp));
      }
      return false;
    default:
      return false;
  }
}

// Covers client and non-client presses and double clicks of the left and right buttons. The middle
// button is not included.
bool isPress(UINT m) {
  switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool isRightPress(UINT m) {
  return m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK || m == WM_NCRBUTTONDOWN || m == WM_NCRBUTTONDBLCLK;
}

// routePress registers this with a CleanupScope, so routingPress is cleared when that scope ends
// as well as at the end of routePress.
void clearRouting(void*) { routingPress = false; }

// A press on a pane or a standard control goes through the tree first,
// from the top.
void routePress(SubPane* pane, int32_t x, int32_t y, uint16_t modifiers, bool right) {
  // The root gets the press in window coordinates; without a root the press is dropped.
  SubPane* top = pane->root();
  if (!top) return;
  routingPress = true;
  CleanupScope scope(clearRouting, nullptr);
  top->retain();
  if (right) top->rightMouseDown(x, y, modifiers);
  else top->mouseDown(x, y, modifiers);
  top->release();
  routingPress = false;
}

LRESULT CALLBACK subclassProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  ControlPane* control = instanceOf(h);
  // A control that has been unsubclassed but still gets messages falls through to DefWindowProcA.
  if (!control) return DefWindowProcA(h, m, wp, lp);
  auto previous = reinterpret_cast<WNDPROC>(control->previousProcedure);
  // While routing runs, every message, including a press replayed by replayPress, goes straight to
  // the control's own procedure.
  if (routingPress) return CallWindowProcA(previous, h, m, wp, lp);
  if (isPress(m)) {
    // Double clicks of either button are recorded as a left double click and single presses as a
    // left press, for replayPress.
    pressWord = (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_NCLBUTTONDBLCLK ||
                 m == WM_NCRBUTTONDBLCLK)
                    ? WM_LBUTTONDBLCLK
                    : WM_LBUTTONDOWN;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) {
      // Worked example: a press at (3,4) in a control whose rect starts at left 100, top 50 is
      // routed as (103,54).
      routePress(control, GET_X_LPARAM(lp) + control->rect.left, GET_Y_LPARAM(lp) + control->rect.top,
                 keyFlagModifiers(wp), isRightPress(m));
    } else {
      // Non-client presses come in screen coordinates. They are converted to the control's client
      // coordinates and shifted by the border width plus one, without modifiers.
      POINT p = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(h, &p);
      const int32_t border = GetSystemMetrics(SM_CXBORDER) + 1;
      routePress(control, p.x + border + control->rect.left, p.y + border + control->rect.top, 0, isRightPress(m));
    }
    // The press is swallowed here; the control sees it only if routing replays it.
    return 1;
  }
  // The pane gets first say over all other messages; when it handles one, its result is returned.
  if (intptr_t result = 0; control->controlMessage(m, wp, lp, result)) return result;
  switch (m) {
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && control->cursor) {
        SetCursor(static_cast<HCURSOR>(control->cursor));
        return TRUE;
      }
      break;
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_RBUTTONUP:
      // These button-ups reach the control as a left button-up, matching the left press that
      // replayPress gives it.
      return CallWindowProcA(previous, h, WM_LBUTTONUP, wp, lp);
    default:
      break;
  }
  return CallWindowProcA(previous, h, m, wp, lp);
}

// A click on another window while a modal one is up is refused.
bool refuseForModal(RuntimeViewWindow* view) {
  RuntimeViewWindow* modal = visibleModalWindow();
  if (!modal || modal == view) return false;
  MessageBeep(0);
  return true;
}

void activateApp(bool active, RuntimeViewWindow* view) {
  if (active) {
    sys::debugOutput("Activate SDI");
    // The view's native window is passed along with whether its menu bar is hidden. With no view,
    // both are null and false.
    applicationActivated(view ? view->native : nullptr, view && !view->window->menuBarVisible);
  } else {
    sys::debugOutput("Deactivate SDI");
    applicationDeactivated();
  }
}

// The procedure of "ZVWindow" and, with the MDI child's default, of
// "ZV_MDICHILD" windows.
LRESULT viewProc(HWND h, UINT m, WPARAM wp, LPARAM lp, bool child) {
  // Unhandled messages of an MDI child must go to DefMDIChildProcA rather than DefWindowProcA.
  auto defaultProc = [&] { return child ? DefMDIChildProcA(h, m, wp, lp) : DefWindowProcA(h, m, wp, lp); };
  RuntimeViewWindow* view = dynamic_cast<RuntimeViewWindow*>(paneOfWindow(h));
  // Messages that arrive before WM_NCCREATE stores the pane, or after destroy clears it, find no
  // view and go straight to the default procedure.
  if (!view) return defaultProc();
  LRESULT result = 0;
  if (commonControlStep(m, wp, lp, result)) return result;
  switch (m) {
    case WM_MOVE:
      // Moves and sizes are not reported until the first activation. A minimized window's size is
      // never reported.
      if (activatedOnce) view->moved(clientBounds(h));
      break;
    case WM_SIZE:
      if (activatedOnce && wp != SIZE_MINIMIZED) view->resized(clientBounds(h));
      break;
    case WM_ACTIVATE:
      activatedOnce = true;
      if (LOWORD(wp) != WA_INACTIVE) view->activate();
      else view->deactivate();
      // Returning without the default skips DefWindowProc's handling of WM_ACTIVATE, which would
      // set the keyboard focus.
      return 0;
    case WM_PAINT:
      paintView(h, view);
      return 0;
    case WM_CLOSE:
      // The default procedure would destroy the window; here the view decides instead.
      view->closeRequest();
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(h, &r);
      // A brush made for the view's own back colour is deleted after use, while the shared system
      // colour brush is not. Returning 1 reports the background as erased.
      HBRUSH brush = view->hasBackColor() ? CreateSolidBrush(view->backColorRef()) : GetSysColorBrush(COLOR_BTNFACE);
      FillRect(HDC(wp), &r, brush);
      if (view->hasBackColor()) DeleteObject(brush);
      return 1;
    }
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
        return TRUE;
      }
      break;
    case WM_MOUSEACTIVATE:
      if (refuseForModal(view)) return MA_NOACTIVATEANDEAT;
      break;
    case WM_MDIACTIVATE:
      // The same message reaches both children: lp names the one being activated and wp the one
      // being deactivated.
      if (HWND(lp) == h) {
        activatedOnce = true;
        view->activate();
      } else if (HWND(wp) == h) {
        view->deactivate();
      }
      break;
    case WM_MOUSEMOVE:
      // Only in MDI mode does this procedure forward moves; pollMouse also reports moves from the
      // cursor position.
      if (mdiClient) view->mouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      break;
    case WM_LBUTTONDOWN:
      view->mouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0);
      return 0;
    case WM_RBUTTONDOWN:
      view->rightMouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      endPress(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), false);
      break;
    case WM_SIZING:
      // lp points at the rectangle being dragged, which is edited in place before the default
      // procedure runs.
      clampToLimits(view, h, wp, reinterpret_cast<RECT*>(lp));
      break;
    case WM_ACTIVATEAPP:
      activateApp(wp != 0, view);
      break;
    case WM_INITMENU:
      // WM_INITMENU arrives before a menu opens, so EnableMenuItems runs then.
      runEnableMenuItems(true);
      break;
    default:
      break;
  }
  return defaultProc();
}

LRESULT CALLBACK windowProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // lpCreateParams is the WindowPane pointer that openWindow passes. Messages before WM_NCCREATE
  // find no pane.
  if (m == WM_NCCREATE) SetWindowLongPtrA(h, 0, LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  return viewProc(h, m, wp, lp, false);
}

// An MDI child's pane comes in the MDI creation record.
LRESULT CALLBACK mdiChildProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCCREATE) {
    // For an MDI child, lpCreateParams points at the MDI creation record. Its lParam is the pane
    // passed to CreateMDIWindowA.
    auto* create = static_cast<MDICREATESTRUCTA*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    SetWindowLongPtrA(h, 0, create ? create->lParam : 0);
  }
  return viewProc(h, m, wp, lp, true);
}

LRESULT CALLBACK mdiFrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (commonControlStep(m, wp, lp, result)) return result;
  switch (m) {
    case WM_CREATE: {
      // The client has no window menu, and its children are numbered from kFirstMdiChildId.
      CLIENTCREATESTRUCT client = {nullptr, kFirstMdiChildId};
      mdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, kMdiClientStyle, 0, 0, 0, 0, h, nullptr,
                                  GetModuleHandleA(nullptr), &client);
      break;
    }
    case WM_CLOSE:
      // Returning before DefFrameProcA keeps the frame when mayQuit refuses.
      if (mdiQuit.mayQuit && !mdiQuit.mayQuit()) return 0;
      // After endLoop, DefFrameProcA goes on to destroy the frame.
      if (mdiQuit.endLoop) mdiQuit.endLoop();
      break;
    case WM_ACTIVATEAPP:
      // Application activation is reported for the view of the active MDI child; without a client
      // there is no view.
      activateApp(wp != 0, mdiClient ? viewOf(HWND(SendMessageA(mdiClient, WM_MDIGETACTIVE, 0, 0))) : nullptr);
      break;
    case WM_MOUSEACTIVATE:
      // The frame has no view of its own, so any visible modal window refuses clicks on it.
      if (refuseForModal(nullptr)) return MA_NOACTIVATEANDEAT;
      break;
    case WM_INITMENU:
      runEnableMenuItems(true);
      break;
    case WM_DESTROY:
      mdiFrame = mdiClient = nullptr;
      break;
    default:
      break;
  }
  // DefFrameProcA needs the client handle for its MDI work; before WM_CREATE it gets null.
  return DefFrameProcA(h, mdiClient, m, wp, lp);
}

LRESULT CALLBACK paneProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCCREATE) SetWindowLongPtrA(h, 0, LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  SubPane* pane = reinterpret_cast<SubPane*>(GetWindowLongPtrA(h, 0));
  if (!pane) return DefWindowProcA(h, m, wp, lp);
  LRESULT result = 0;
  if (commonControlStep(m, wp, lp, result)) return result;
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      // As in paintView, BeginPaint and EndPaint always pair. Drawing happens only with a paint
      // hook and a pane that is not closing.
      if (viewHooks().paintPane && !pane->closing) {
        pane->retain();
        pane->drawingContext = dc;
        viewHooks().paintPane(pane);
        pane->drawingContext = nullptr;
        pane->release();
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      pressWord = (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
      // Worked example: a press at (2,3) in a pane at left 10, top 20 is routed as (12,23).
      // Returning 1 consumes it.
      routePress(pane, GET_X_LPARAM(lp) + pane->rect.left, GET_Y_LPARAM(lp) + pane->rect.top, keyFlagModifiers(wp),
                 isRightPress(m));
      return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      WindowPane* w = pane->root();
      // Only a pane off any tab panel, in a window that has a back colour, paints standard
      // controls' backgrounds in that colour; the rest get the default.
      if (pane->tabPanelIndex != 0 || !w || !w->hasBackColor()) break;
      if (staticBrush) DeleteObject(staticBrush);
      staticBrush = CreateSolidBrush(w->backColorRef());
      SetBkMode(HDC(wp), TRANSPARENT);
      return LRESULT(staticBrush);
    }
    case WM_MOUSEMOVE:
      pane->mouseMove(GET_X_LPARAM(lp) + pane->rect.left, GET_Y_LPARAM(lp) + pane->rect.top);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // Here the point is in the pane's coordinates, so endPress adds the pane's origin. The
      // default procedure then sees a left button-up.
      endPress(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), true);
      return DefWindowProcA(h, WM_LBUTTONUP, wp, lp);
    default:
      break;
  }
  return DefWindowProcA(h, m, wp, lp);
}

}  // namespace

void installWin32Windows() {
  static bool done;
  // This runs only once per process. The two classes share style, extra word and instance, and
  // differ in procedure, icon and name.
  if (done) return;
  done = true;
  HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle() ? instanceHandle() : GetModuleHandleA(nullptr));
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = windowProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kWindowIcon));
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = paneProc;
  wc.hIcon = nullptr;
  wc.lpszClassName = kPaneClass;
  RegisterClassA(&wc);
  setNativePanes(&win32Panes);
  setShell(&win32Shell);
  viewHooks().applyMenuBarVisible = applyMenuBarVisible;
  viewHooks().applyFullScreen = applyFullScreen;
  // Control and tab shortcuts name the native control; its pane acts.
  shortcutActions().paneOfNative = [](void* n) -> SubPane* { return instanceOf(static_cast<HWND>(n)); };
}

void createMdiFrame(const char* title, MdiQuit quit) {
  // Does nothing while a frame exists. installWin32Windows runs first, so ZVWindow and ZV_Pane are
  // registered before any child window opens.
  if (mdiFrame) return;
  installWin32Windows();
  HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle() ? instanceHandle() : GetModuleHandleA(nullptr));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = mdiFrameProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kWindowIcon));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // COLOR_APPWORKSPACE + 1 is the Win32 form for using a system colour as a class brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMdiFrameClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = mdiChildProc;
  // The frame class has no extra word; only the child class reserves one for its pane.
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = kMdiChildClass;
  RegisterClassA(&wc);
  mdiQuit = quit;
  // mdiClient is set during this call by the frame's WM_CREATE. The frame takes the current menu
  // bar as its menu.
  mdiFrame = CreateWindowExA(0, kMdiFrameClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             640, 480, nullptr, currentMenuBar(), instance, nullptr);
}

void subclassControl(ControlPane* control) {
  HWND h = static_cast<HWND>(control->native);
  // Does nothing for a missing window or one that is already subclassed, so the saved previous
  // procedure is never subclassProc itself.
  if (!h || instanceOf(h)) return;
  // The property is set before the procedure is swapped, so subclassProc finds the pane from its
  // first message.
  SetPropA(h, kInstanceProperty, control);
  control->previousProcedure =
      reinterpret_cast<void*>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
}

void unsubclassControl(ControlPane* control) {
  HWND h = static_cast<HWND>(control->native);
  // Acts only when the property belongs to this same control. The procedure is restored before the
  // property is removed.
  if (!h || instanceOf(h) != control) return;
  SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control->previousProcedure));
  RemovePropA(h, kInstanceProperty);
  control->previousProcedure = nullptr;
}

void finishMdiFrame() {
  if (!mdiFrame) return;
  ShowWindow(mdiFrame, SW_SHOW);
  UpdateWindow(mdiFrame);
}

HWND mdiFrameWindow() { return mdiFrame; }
HWND mdiClientWindow() { return mdiClient; }

namespace {

// In MDI mode a document window is a child of the MDI client, placed
// where the client puts new children; its bounds follow from there.
HWND openMdiChild(RuntimeViewWindow* view, const WindowKindStyle& kind, const Rect16& content) {
  RECT outer = {0, 0, content.width(), content.height()};
  // The popup bit is dropped for MDI children, and the size is computed with the child style and
  // WS_EX_MDICHILD.
  const DWORD style = kind.style & ~kWS_POPUP;
  AdjustWindowRectEx(&outer, style | WS_CHILD, FALSE, kind.exStyle | WS_EX_MDICHILD);
  HWND h = CreateMDIWindowA(kMdiChildClass, stringCView(view->window->title), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            outer.right - outer.left, outer.bottom - outer.top, mdiClient,
                            GetModuleHandleA(nullptr), LPARAM(static_cast<WindowPane*>(view)));
  // The client chooses the position, so all three bounds are read back from the created window.
  if (h) view->window->bounds = view->window->lastBounds = view->window->normalBounds = clientBounds(h);
  return h;
}

}  // namespace

RuntimeViewWindow* openWindow(WindowObject* w) { return openWindow(w, w->frame, w->placement); }

RuntimeViewWindow* openWindow(WindowObject* w, int32_t kindCode, int32_t placement) {
  WindowKindStyle kind;
  // An unknown kind code returns null without creating anything.
  if (!windowKindStyle(kindCode, w->closeBox, w->growIcon, w->zoomIcon, kind)) return nullptr;
  Rect16 content = w->bounds;
  // The content rectangle is adjusted for the placement code using the primary screen's size.
  placeContent(content, placement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  auto* view = new RuntimeViewWindow(w, content, kindCode, kind.modal);
  // The view's own rect starts at the origin and has the size of the content.
  view->rect = {0, 0, int16_t(content.height()), int16_t(content.width())};
  if (mdiClient && kind.document) {
    view->native = openMdiChild(view, kind, content);
    view->visible = IsWindowVisible(static_cast<HWND>(view->native)) != 0;
    // MDI child creation may have shown the window, so visibility is read back, and the window is
    // hidden when its object says so.
    if (!w->visible) view->setVisible(false);
    return view;
  }
  const bool carriesBar = takesMenuBar(w->frame);
  RECT outer = {content.left, content.top, content.right, content.bottom};
  AdjustWindowRectEx(&outer, kind.style, FALSE, kind.exStyle);
  HWND owner = nullptr;
  if (kind.exStyle & kWS_EX_TOOLWINDOW) {
    // A tool window is owned by the visible modal window or, failing that, by the MDI frame, which
    // is null outside MDI mode.
    if (RuntimeViewWindow* modal = visibleModalWindow()) owner = static_cast<HWND>(modal->native);
    else owner = mdiFrame;
  }
  HWND h = CreateWindowExA(kind.exStyle, kWindowClass, stringCView(w->title), kind.style, outer.left, outer.top,
                           outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                           static_cast<HINSTANCE>(instanceHandle() ? instanceHandle() : GetModuleHandleA(nullptr)),
                           static_cast<WindowPane*>(view));
  view->native = h;
  // The bar goes on once the window exists (Wine refuses some windows made
  // with a menu), and the frame grows by it so the client keeps its bounds.
  if (carriesBar) {
    menuBarWindowOpened(view);
    if (HMENU bar = currentMenuBar()) {
      SetMenu(h, bar);
      // The frame grows by the bar's height so that the client keeps the content bounds.
      placeClient(h, content);
    }
  }
  // The view starts out marked hidden and is shown through setVisible only when its window object
  // asks.
  view->visible = false;
  if (w->visible) view->setVisible(true);
  return view;
}

SubPane* openPane(SubPane* parent, Rect16 r) {
  auto* pane = new SubPane(parent, 0, r);
  openPaneWindow(pane);
  return pane;
}

void openPaneWindow(SubPane* pane) {
  WindowPane* top = pane->root();
  HWND host = top ? static_cast<HWND>(top->native) : nullptr;
  const Rect16& r = pane->rect;
  // A pane's window is a child of the root window's native window, not of its parent pane's, so
  // its rect is in window coordinates.
  pane->native = CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.width(), r.height(), host,
                                 nullptr, GetModuleHandleA(nullptr), pane);
}

void updateWindows() {
  for (RuntimeViewWindow* v = firstView(); v; v = v->nextView) {
    HWND h = static_cast<HWND>(v->native);
    if (!h) continue;
    // A window is moved only when its client bounds differ from its object's. Windows are shown
    // here but never hidden.
    if (!(clientBounds(h) == v->window->bounds)) {
      const RECT r = outerRect(h, v->window->bounds);
      MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    if (v->window->visible && !IsWindowVisible(h)) ShowWindow(h, SW_SHOW);
  }
}

void pollMouse() {
  POINT p;
  // Nothing is reported unless the cursor moved since the last poll.
  if (!GetCursorPos(&p) || (p.x == lastCursor.x && p.y == lastCursor.y)) return;
  lastCursor = p;
  if (SubPane* c = capturePane()) {
    WindowPane* w = c->root();
    if (!w || !w->native) return;
    POINT q = p;
    ScreenToClient(static_cast<HWND>(w->native), &q);
    // While a pane holds the capture, it gets drags in its root window's client coordinates, and
    // enter and exit are not tracked.
    c->mouseDrag(q.x, q.y);
    return;
  }
  HWND under = WindowFromPoint(p);
  while (under && (GetWindowLongA(under, GWL_STYLE) & WS_CHILD)) under = GetParent(under);
  RuntimeViewWindow* view = under ? viewOf(under) : nullptr;
  bool stillOpen = false;
  // The entered view is kept only while it is still in the list of open views.
  for (RuntimeViewWindow* v = firstView(); v && !stillOpen; v = v->nextView) stillOpen = v == entered;
  if (!stillOpen) entered = nullptr;
  if (entered && entered != view) {
    RuntimeViewWindow* left = entered;
    // entered is cleared before mouseExit runs.
    entered = nullptr;
    left->mouseExit();
  }
  if (!view) return;
  POINT q = p;
  ScreenToClient(under, &q);
  // A point outside the view's client area, such as on its title bar, reports nothing.
  if (q.x < 0 || q.y < 0 || q.x >= view->rect.width() || q.y >= view->rect.height()) return;
  if (!entered) {
    entered = view;
    view->mouseEnter();
  }
  view->mouseMove(q.x, q.y);
}

bool preTranslate(MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  WindowPane* w = nullptr;
  // Starts at the message's window and climbs through its parents to the first one that has a
  // pane.
  for (HWND h = msg->hwnd; h && !w; h = GetParent(h)) w = findWindowPane(h);
  // The MDI frame carries the menu bar with no pane of its own: there the
  // keys reach the menus' shortcuts only.
  if (!w && mdiFrame && GetAncestor(msg->hwnd, GA_ROOT) == mdiFrame) {
    // Worked example: Q held with Control gives shortcutText('Q', kModControl), "Ctrl+Q".
    // Shortcuts that are not menu shortcuts are ignored here.
    const Shortcut* s = shortcuts().find(shortcutText(uint32_t(msg->wParam), liveModifiers()));
    if (!s || s->kind() != kShortcutMenu) return false;
    // Returning true takes the key out of the message loop's normal handling.
    runMenuCommand(uint32_t(s->target), true);
    return true;
  }
  if (!w) return false;
  char cls[16] = {};
  GetClassNameA(msg->hwnd, cls, sizeof cls);
  // Only a window whose class is exactly RICHEDIT, ignoring case, is flagged as rich text.
  return keyboardStep(w, uint32_t(msg->wParam), liveModifiers(), lstrcmpiA(cls, "RICHEDIT") == 0);
}

// Null for a window with no pane, or whose pane is not a top-level view.
RuntimeViewWindow* viewOf(HWND h) { return dynamic_cast<RuntimeViewWindow*>(findWindowPane(h)); }
bool isImageWindow(HWND h) { return viewOf(h) != nullptr; }

}  // namespace zv
