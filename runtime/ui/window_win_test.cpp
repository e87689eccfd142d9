#include "ui/window_win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "ui/windowkind.h"
#include "ui/windowservices.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

std::vector<std::string> heard;
bool refuse;

extern "C" uint32_t winCancelCloseHandler(Object*) {
  heard.push_back("CancelClose");
  return refuse;
}
extern "C" uint32_t winCloseHandler(Object*) {
  heard.push_back("Close");
  return 0;
}
extern "C" uint32_t winKeyHandler(Object*, STRING key) {
  heard.push_back(std::string("KeyDown ") + stringCView(key));
  return 1;
}

class Win32Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    installWin32Windows();
    heard.clear();
    refuse = false;
    cls = newClassRecord();
    cls->name = stringFromText("Window1");
    cls->super = builtinClass("Window");
    cls->instanceSize = 120;
    addEventHandler(cls, stringFromText("CancelClose"), 0, reinterpret_cast<void*>(winCancelCloseHandler));
    addEventHandler(cls, stringFromText("Close"), 0, reinterpret_cast<void*>(winCloseHandler));
  }
  void TearDown() override {
    for (WindowObject* w : windows) {
      if (w->view) w->view->close();
      unlockObject(&w->header);
    }
  }
  WindowObject* make(const char* title, int32_t frame, Rect16 bounds, bool visible = true) {
    auto* w = reinterpret_cast<WindowObject*>(createObject(cls));
    w->title = stringFromText(title);
    w->frame = frame;
    w->placement = -1;
    w->bounds = bounds;
    w->visible = visible;
    w->closeBox = 1;
    w->growIcon = 1;
    windows.push_back(w);
    return w;
  }
  static void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  ClassRecord* cls = nullptr;
  std::vector<WindowObject*> windows;
};

TEST_F(Win32Windows, AWindowGetsANativeWindowOfItsKindAtItsBounds) {
  WindowObject* w = make("Document", 0, {100, 120, 300, 420});
  RuntimeViewWindow* view = openWindow(w);
  ASSERT_NE(view, nullptr);
  HWND h = static_cast<HWND>(view->native);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(findWindowPane(h), view);
  EXPECT_TRUE(isImageWindow(h));
  char cls[32];
  GetClassNameA(h, cls, sizeof cls);
  EXPECT_STREQ(cls, "ZVWindow");
  char title[32];
  GetWindowTextA(h, title, sizeof title);
  EXPECT_STREQ(title, "Document");
  const LONG style = GetWindowLongA(h, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(IsWindowVisible(h));
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(windowHWNDGetter(w, 0), h);
  EXPECT_EQ(getWindowCount(), 1);

  STRING t = stringFromText("Renamed");
  windowTitleSetter(w, 0, t);
  stringUnlock(t);
  GetWindowTextA(h, title, sizeof title);
  EXPECT_STREQ(title, "Renamed");
  WindowVisibleSetter(w, 0, 0);
  EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(Win32Windows, TheLoopMovesTheNativeWindowToTheStoredBounds) {
  WindowObject* w = make("Moving", 0, {100, 100, 300, 400});
  RuntimeViewWindow* view = openWindow(w);
  windowPosSetter(w, kPosWidth, 350);
  windowPosSetter(w, kPosLeft, 150);
  updateWindows();
  RECT client;
  GetClientRect(static_cast<HWND>(view->native), &client);
  EXPECT_EQ(client.right, 350);
  POINT origin = {0, 0};
  ClientToScreen(static_cast<HWND>(view->native), &origin);
  EXPECT_EQ(origin.x, 150);
  EXPECT_EQ(windowPosGetter(w, kPosWidth), 350);
}

TEST_F(Win32Windows, CloseAsksCancelCloseAndARefusalKeepsTheWindow) {
  WindowObject* w = make("Closing", 3, {100, 100, 200, 300});
  RuntimeViewWindow* view = openWindow(w);
  HWND h = static_cast<HWND>(view->native);
  refuse = true;
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(w->view, view);
  refuse = false;
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(w->view, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"CancelClose", "CancelClose", "Close"}));
  EXPECT_EQ(getWindowCount(), 0);
}

TEST_F(Win32Windows, AClickElsewhereWhileAModalWindowIsVisibleBeepsAndIsEaten) {
  RuntimeViewWindow* document = openWindow(make("Document", 0, {100, 100, 300, 400}));
  RuntimeViewWindow* modal = openWindow(make("Modal", 3, {150, 150, 250, 350}));
  EXPECT_EQ(visibleModalWindow(), modal);
  EXPECT_EQ(SendMessageA(static_cast<HWND>(document->native), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  EXPECT_NE(SendMessageA(static_cast<HWND>(modal->native), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  modal->close();
  EXPECT_EQ(visibleModalWindow(), nullptr);
  EXPECT_NE(SendMessageA(static_cast<HWND>(document->native), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
}

TEST_F(Win32Windows, KeysReachTheWindowThroughTheKeyboardStep) {
  addEventHandler(cls, stringFromText("KeyDown"), 0, reinterpret_cast<void*>(winKeyHandler));
  RuntimeViewWindow* view = openWindow(make("Keys", 0, {100, 100, 300, 400}));
  setFocus(view);
  MSG msg = {};
  msg.hwnd = static_cast<HWND>(view->native);
  msg.message = WM_KEYDOWN;
  msg.wParam = 'Q';
  EXPECT_TRUE(preTranslate(&msg));
  msg.message = WM_CHAR;
  EXPECT_FALSE(preTranslate(&msg));
  EXPECT_EQ(heard, (std::vector<std::string>{"KeyDown q"}));
  setFocus(nullptr);
}

TEST_F(Win32Windows, ABadFrameMakesNoWindow) {
  static int reports;
  AssertionHook old = setAssertionHook([](int, int, const char*, int line) { reports += line == 421; });
  EXPECT_EQ(openWindow(make("Bad", 12, {0, 0, 10, 10})), nullptr);
  setAssertionHook(old);
  EXPECT_EQ(reports, 1);
}

TEST_F(Win32Windows, APaneUnderTheWindowRoutesItsPressToTheWindow) {
  static std::vector<std::string> presses;
  addEventHandler(cls, stringFromText("MouseDown"), 0,
                  reinterpret_cast<void*>(+[](Object*, int32_t x, int32_t y) -> uint32_t {
                    presses.push_back(std::to_string(x) + "," + std::to_string(y));
                    return 0;
                  }));
  RuntimeViewWindow* view = openWindow(make("Panes", 0, {100, 100, 300, 400}));
  SubPane* pane = openPane(view, {20, 30, 60, 130});
  SendMessageA(static_cast<HWND>(pane->native), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
  SendMessageA(static_cast<HWND>(view->native), WM_LBUTTONDOWN, 0, MAKELPARAM(7, 8));
  EXPECT_EQ(presses, (std::vector<std::string>{"35,26", "7,8"}));
  pane->release();
}

// Writes the whole screen as a 24-bit BMP.
void saveScreen(const char* file) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const DWORD size = DWORD(((w * 3 + 3) & ~3) * h);
  BITMAPFILEHEADER header = {0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                             DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
  if (FILE* f = std::fopen(file, "wb")) {
    std::fwrite(&header, sizeof header, 1, f);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
    std::fwrite(bits, size, 1, f);
    std::fclose(f);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// For people to look at, not a check: with ZV_SCREENSHOT naming a file, a
// document window, a floating window and a dialog with a back colour are
// put on the screen and the screen is saved there.
TEST_F(Win32Windows, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  WindowObject* doc = make("Untitled", 0, {60, 40, 360, 480});
  doc->zoomIcon = 1;
  RuntimeViewWindow* document = openWindow(doc);
  WindowObject* floating = make("Tools", 1, {90, 520, 290, 640});
  openWindow(floating);
  WindowObject* dialog = make("Preferences", 3, {220, 200, 420, 560});
  dialog->backColor = 0x80C0FF;
  dialog->hasBackColor = 1;
  RuntimeViewWindow* box = openWindow(dialog);
  windowHasBackColorSetter(dialog, 0, 1);
  SubPane* pane = openPane(document, {20, 20, 120, 200});
  for (RuntimeViewWindow* v : {document, box}) UpdateWindow(static_cast<HWND>(v->native));
  for (int i = 0; i < 20; ++i) pump();
  saveScreen(file);
  pane->release();
}

}  // namespace
}  // namespace zv
