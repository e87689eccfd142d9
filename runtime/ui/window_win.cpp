#include "ui/window_win.h"

#include <windowsx.h>

#include "base/process.h"
#include "objects/cleanup.h"
#include "ui/shortcuts.h"
#include "ui/windowkind.h"

namespace zv {

namespace {

constexpr char kWindowClass[] = "ZVWindow";
constexpr char kPaneClass[] = "ZV_Pane";
constexpr int kWindowIcon = 102;

// Before the first activation the system's WM_MOVE and WM_SIZE describe a
// window still being laid out, not a user's move.
bool activatedOnce;
// Set while a press is routed through the pane tree, so that the press a
// control replays to its own procedure is not routed again.
bool routingPress;
POINT lastCursor = {-1, -1};
RuntimeViewWindow* entered;
HBRUSH staticBrush;

WindowPane* paneOfWindow(HWND h) { return reinterpret_cast<WindowPane*>(GetWindowLongPtrA(h, 0)); }

Rect16 clientBounds(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  POINT origin = {0, 0};
  ClientToScreen(h, &origin);
  return {int16_t(origin.y), int16_t(origin.x), int16_t(origin.y + r.bottom), int16_t(origin.x + r.right)};
}

RECT outerRect(HWND h, const Rect16& content) {
  RECT r = {content.left, content.top, content.right, content.bottom};
  AdjustWindowRectEx(&r, DWORD(GetWindowLongA(h, GWL_STYLE)), GetMenu(h) != nullptr,
                     DWORD(GetWindowLongA(h, GWL_EXSTYLE)));
  return r;
}

uint16_t liveModifiers() {
  uint16_t m = 0;
  if (GetKeyState(VK_CONTROL) < 0) m |= kModControl;
  if (GetKeyState(VK_SHIFT) < 0) m |= kModShift;
  if (GetKeyState(VK_MENU) < 0) m |= kModAlt;
  if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) m |= kModCommand;
  return m;
}

uint16_t keyFlagModifiers(WPARAM flags) {
  return uint16_t(((flags & MK_CONTROL) ? kModControl : 0) | ((flags & MK_SHIFT) ? kModShift : 0));
}

class Win32Panes : public NativePanes {
 public:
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
    if (lstrcmpiA(cls, kWindowClass) == 0 || lstrcmpiA(cls, kPaneClass) == 0) SetWindowLongPtrA(h, 0, 0);
    DestroyWindow(h);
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
};

Win32Panes win32Panes;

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
  if (!limits.minWidth && !limits.minHeight && !limits.maxWidth && !limits.maxHeight) return;
  FrameMetrics frame{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), 0, 0};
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
  p->retain();
  endTracking();
  if (inPane) p->mouseUp(x + p->rect.left, y + p->rect.top);
  else p->mouseUp(x, y);
  p->release();
}

LRESULT CALLBACK windowProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCCREATE) SetWindowLongPtrA(h, 0, LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  RuntimeViewWindow* view = dynamic_cast<RuntimeViewWindow*>(paneOfWindow(h));
  if (!view) return DefWindowProcA(h, m, wp, lp);
  switch (m) {
    case WM_MOVE:
      if (activatedOnce) view->moved(clientBounds(h));
      break;
    case WM_SIZE:
      if (activatedOnce && wp != SIZE_MINIMIZED) view->resized(clientBounds(h));
      break;
    case WM_ACTIVATE:
      activatedOnce = true;
      if (LOWORD(wp) != WA_INACTIVE) view->activate();
      else view->deactivate();
      return 0;
    case WM_PAINT:
      paintView(h, view);
      return 0;
    case WM_CLOSE:
      view->closeRequest();
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(h, &r);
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
    case WM_MOUSEACTIVATE: {
      RuntimeViewWindow* modal = visibleModalWindow();
      if (modal && modal != view) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    }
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
      clampToLimits(view, h, wp, reinterpret_cast<RECT*>(lp));
      break;
    default:
      break;
  }
  return DefWindowProcA(h, m, wp, lp);
}

void clearRouting(void*) { routingPress = false; }

LRESULT CALLBACK paneProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_NCCREATE) SetWindowLongPtrA(h, 0, LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  SubPane* pane = reinterpret_cast<SubPane*>(GetWindowLongPtrA(h, 0));
  if (!pane) return DefWindowProcA(h, m, wp, lp);
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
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
      SubPane* top = pane->root();
      if (!top) return 1;
      routingPress = true;
      CleanupScope scope(clearRouting, nullptr);
      const int32_t x = GET_X_LPARAM(lp) + pane->rect.left, y = GET_Y_LPARAM(lp) + pane->rect.top;
      top->retain();
      if (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) top->rightMouseDown(x, y, keyFlagModifiers(wp));
      else top->mouseDown(x, y, keyFlagModifiers(wp));
      top->release();
      routingPress = false;
      return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      WindowPane* w = pane->root();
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
}

RuntimeViewWindow* openWindow(WindowObject* w) {
  WindowKindStyle kind;
  if (!windowKindStyle(w->frame, w->closeBox, w->growIcon, w->zoomIcon, kind)) return nullptr;
  Rect16 content = w->bounds;
  placeContent(content, w->placement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  auto* view = new RuntimeViewWindow(w, content, w->frame, kind.modal);
  view->rect = {0, 0, int16_t(content.height()), int16_t(content.width())};
  RECT outer = {content.left, content.top, content.right, content.bottom};
  AdjustWindowRectEx(&outer, kind.style, FALSE, kind.exStyle);
  HWND owner = nullptr;
  if (kind.exStyle & kWS_EX_TOOLWINDOW)
    if (RuntimeViewWindow* modal = visibleModalWindow()) owner = static_cast<HWND>(modal->native);
  HWND h = CreateWindowExA(kind.exStyle, kWindowClass, stringCView(w->title), kind.style, outer.left, outer.top,
                           outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                           static_cast<HINSTANCE>(instanceHandle() ? instanceHandle() : GetModuleHandleA(nullptr)),
                           static_cast<WindowPane*>(view));
  view->native = h;
  view->visible = false;
  if (w->visible) view->setVisible(true);
  return view;
}

SubPane* openPane(SubPane* parent, Rect16 r) {
  auto* pane = new SubPane(parent, 0, r);
  WindowPane* top = parent->root();
  HWND host = top ? static_cast<HWND>(top->native) : nullptr;
  pane->native = CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.width(), r.height(), host,
                                 nullptr, GetModuleHandleA(nullptr), pane);
  return pane;
}

void updateWindows() {
  for (RuntimeViewWindow* v = firstView(); v; v = v->nextView) {
    HWND h = static_cast<HWND>(v->native);
    if (!h) continue;
    if (!(clientBounds(h) == v->window->bounds)) {
      const RECT r = outerRect(h, v->window->bounds);
      MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    if (v->window->visible && !IsWindowVisible(h)) ShowWindow(h, SW_SHOW);
  }
}

void pollMouse() {
  POINT p;
  if (!GetCursorPos(&p) || (p.x == lastCursor.x && p.y == lastCursor.y)) return;
  lastCursor = p;
  if (SubPane* c = capturePane()) {
    WindowPane* w = c->root();
    if (!w || !w->native) return;
    POINT q = p;
    ScreenToClient(static_cast<HWND>(w->native), &q);
    c->mouseDrag(q.x, q.y);
    return;
  }
  HWND under = WindowFromPoint(p);
  while (under && (GetWindowLongA(under, GWL_STYLE) & WS_CHILD)) under = GetParent(under);
  RuntimeViewWindow* view = under ? viewOf(under) : nullptr;
  bool stillOpen = false;
  for (RuntimeViewWindow* v = firstView(); v && !stillOpen; v = v->nextView) stillOpen = v == entered;
  if (!stillOpen) entered = nullptr;
  if (entered && entered != view) {
    RuntimeViewWindow* left = entered;
    entered = nullptr;
    left->mouseExit();
  }
  if (!view) return;
  POINT q = p;
  ScreenToClient(under, &q);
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
  for (HWND h = msg->hwnd; h && !w; h = GetParent(h)) w = findWindowPane(h);
  if (!w) return false;
  char cls[16] = {};
  GetClassNameA(msg->hwnd, cls, sizeof cls);
  return keyboardStep(w, uint32_t(msg->wParam), liveModifiers(), lstrcmpiA(cls, "RICHEDIT") == 0);
}

RuntimeViewWindow* viewOf(HWND h) { return dynamic_cast<RuntimeViewWindow*>(findWindowPane(h)); }
bool isImageWindow(HWND h) { return viewOf(h) != nullptr; }

}  // namespace zv
