/*
 * Exercises the Win32 side of windows and panes through real native windows: a test class with
 * CancelClose and Close handlers is built over the builtin Window class, and each test makes
 * window objects from it, opens them and then drives them with Windows messages or with the
 * runtime's property setters. Handlers append what they see to a shared list, and the tests
 * compare that list with the expected order of events. The MdiWindows fixture repeats the set-up
 * with an MDI frame created first, so document windows become children of its client. Each
 * fixture's TearDown closes every window still open and unlocks its object.
 */
#include "ui/window_win.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "base/platform.h"
#include "base/screenshot_win.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "ui/windowkind.h"
#include "ui/windowservices.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Shared by every handler and cleared in SetUp, so each test sees only the events of its own run,
// in the order they arrived.
std::vector<std::string> heard;
// Returned by the CancelClose handler; nonzero keeps the window open, as the close test shows.
bool refuse;

// Handlers are plain C functions whose addresses are registered with addEventHandler; they take
// the receiving object first, then the event's arguments.
extern "C" uint32_t winCancelCloseHandler(Object*) {
  heard.push_back("CancelClose");
  return refuse;
}
extern "C" uint32_t winCloseHandler(Object*) {
  heard.push_back("Close");
  return 0;
}
// Records the key text exactly as the runtime passes it, so the test can check which case arrives
// for 'Q'.
extern "C" uint32_t winKeyHandler(Object*, STRING key) {
  heard.push_back(std::string("KeyDown ") + stringCView(key));
  return 1;
}

class Win32Windows : public ::testing::Test {
 protected:
  // The class tables must be installed before the window classes and the Window1 record, because
  // builtinClass("Window") looks its superclass up in them.
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    installWin32Windows();
    heard.clear();
    refuse = false;
    cls = newClassRecord();
    cls->name = stringFromText("Window1");
    cls->super = builtinClass("Window");
    cls->instanceSize = 120;
    // Registering CancelClose and Close on the class means that every window the fixture makes
    // reports both of them when it is closed.
    addEventHandler(cls, stringFromText("CancelClose"), 0, reinterpret_cast<void*>(winCancelCloseHandler));
    addEventHandler(cls, stringFromText("Close"), 0, reinterpret_cast<void*>(winCloseHandler));
  }
  // A window that is already closed has a null view (see the close test), so only open windows are
  // closed here; every object made by make is unlocked exactly once.
  void TearDown() override {
    for (WindowObject* w : windows) {
      if (w->view) w->view->close();
      unlockObject(&w->header);
    }
  }
  // Bounds are ordered top, left, bottom, right. For example {100, 120, 300, 420} gives a client
  // area 300 wide and 200 high, with its origin at x 120 and y 100. A placement of -1 leaves the
  // stored bounds where they are.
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
  // Dispatches every queued message of this thread, so that work arriving as posted messages is
  // done before the checks that follow.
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
  // Frame 0 is the document kind, and it gets a caption and a sizing frame.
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
  // Width is right minus left, 420 - 120 = 300; height is bottom minus top, 300 - 100 = 200.
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  // The object's HWND property and the window count both come from the opened view.
  EXPECT_EQ(windowHWNDGetter(w, 0), h);
  EXPECT_EQ(getWindowCount(), 1);

  // The title setter receives a runtime string, and the test unlocks its own reference to that
  // string afterwards.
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
  // Only the stored position changes here; the native window follows at the next updateWindows
  // step of the loop.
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
  // Frame 3 is the modal kind (see the modal test), which here just gives a second kind of window
  // to close.
  WindowObject* w = make("Closing", 3, {100, 100, 200, 300});
  RuntimeViewWindow* view = openWindow(w);
  HWND h = static_cast<HWND>(view->native);
  refuse = true;
  // With refuse set, CancelClose is asked and vetoes the close: the native window and the view
  // both survive, and Close is never sent.
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(w->view, view);
  refuse = false;
  SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(w->view, nullptr);
  // CancelClose is asked on each attempt, but Close comes only once, after the attempt that was
  // allowed.
  EXPECT_EQ(heard, (std::vector<std::string>{"CancelClose", "CancelClose", "Close"}));
  EXPECT_EQ(getWindowCount(), 0);
}

TEST_F(Win32Windows, AClickElsewhereWhileAModalWindowIsVisibleBeepsAndIsEaten) {
  RuntimeViewWindow* document = openWindow(make("Document", 0, {100, 100, 300, 400}));
  RuntimeViewWindow* modal = openWindow(make("Modal", 3, {150, 150, 250, 350}));
  // A visible window of frame 3 becomes the modal window.
  EXPECT_EQ(visibleModalWindow(), modal);
  // A click on any other window is answered with MA_NOACTIVATEANDEAT, so it neither activates that
  // window nor reaches it.
  EXPECT_EQ(SendMessageA(static_cast<HWND>(document->native), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  EXPECT_NE(SendMessageA(static_cast<HWND>(modal->native), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  // Once the modal window is closed, clicks on the document window activate it normally again.
  modal->close();
  EXPECT_EQ(visibleModalWindow(), nullptr);
  EXPECT_NE(SendMessageA(static_cast<HWND>(document->native), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
}

TEST_F(Win32Windows, KeysReachTheWindowThroughTheKeyboardStep) {
  addEventHandler(cls, stringFromText("KeyDown"), 0, reinterpret_cast<void*>(winKeyHandler));
  RuntimeViewWindow* view = openWindow(make("Keys", 0, {100, 100, 300, 400}));
  // The keyboard step acts on the focused view, so the focus is set first and cleared at the end
  // so that later tests do not inherit it.
  setFocus(view);
  MSG msg = {};
  msg.hwnd = static_cast<HWND>(view->native);
  msg.message = WM_KEYDOWN;
  msg.wParam = 'Q';
  // WM_KEYDOWN is taken by preTranslate and reaches the KeyDown handler as "q"; the WM_CHAR for
  // the same key is not taken, and it adds no second event.
  EXPECT_TRUE(preTranslate(&msg));
  msg.message = WM_CHAR;
  EXPECT_FALSE(preTranslate(&msg));
  EXPECT_EQ(heard, (std::vector<std::string>{"KeyDown q"}));
  setFocus(nullptr);
}

TEST_F(Win32Windows, ABadFrameMakesNoWindow) {
  static int reports;
  // The hook counts only reports whose line argument equals 421; the old hook is put back so that
  // later tests are not affected.
  AssertionHook old = setAssertionHook([](int, int, const char*, int line) { reports += line == 421; });
  // Frame 12 is no known kind, so openWindow returns null and no view is made.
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
  // The pane's rectangle {20, 30, 60, 130} puts its top-left corner at x 30 and y 20 in the
  // window.
  SubPane* pane = openPane(view, {20, 30, 60, 130});
  SendMessageA(static_cast<HWND>(pane->native), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
  SendMessageA(static_cast<HWND>(view->native), WM_LBUTTONDOWN, 0, MAKELPARAM(7, 8));
  // A press at (5, 6) in the pane reaches the window's MouseDown as (30 + 5, 20 + 6) = 35,26. A
  // press directly on the window keeps its own coordinates, 7,8.
  EXPECT_EQ(presses, (std::vector<std::string>{"35,26", "7,8"}));
  pane->release();
}

TEST_F(Win32Windows, FullScreenTakesTheScreenWithoutCaptionOrFrameAndGivesTheBoundsBack) {
  WindowObject* w = make("Full", 0, {100, 120, 300, 420});
  RuntimeViewWindow* view = openWindow(w);
  HWND h = static_cast<HWND>(view->native);
  // Going full screen removes the caption and the sizing frame, fills the screen with the client
  // area, and keeps the old bounds in normalBounds.
  windowFullScreenSetter(w, 0, 1);
  EXPECT_EQ(windowFullScreenGetter(w, 0), 1);
  const LONG style = GetWindowLongA(h, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
  // Comparing the two values with every bit outside kFullScreenStyleMask set checks only the bits
  // inside the mask against the listed value.
  EXPECT_EQ(uint32_t(style) | ~kFullScreenStyleMask, uint32_t(style) | 0x00C40000u);
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(windowPosGetter(w, kPosLeft), 0);
  EXPECT_EQ(w->normalBounds, (Rect16{100, 120, 300, 420}));
  // The stored bounds now describe the screen, so the loop's move step keeps the window there.
  updateWindows();  // the loop keeps it there
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));

  // Leaving full screen brings back the caption, the frame and the saved bounds, so the origin is
  // again at x 120 and y 100.
  windowFullScreenSetter(w, 0, 0);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), WS_CAPTION | WS_THICKFRAME);
  EXPECT_EQ(w->bounds, (Rect16{100, 120, 300, 420}));
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 300);
  POINT origin = {0, 0};
  ClientToScreen(h, &origin);
  EXPECT_EQ(origin.x, 120);
  EXPECT_EQ(origin.y, 100);

  WindowObject* unbuilt = make("Unbuilt", 0, {0, 0, 10, 10});
  // The window has no view, so the setter changes nothing, and the getter still reports 0.
  windowFullScreenSetter(unbuilt, 0, 1);  // no view: nothing, not even stored
  EXPECT_EQ(windowFullScreenGetter(unbuilt, 0), 0);
}

// A window of the taskbar's class in this process stands for the shell's.
TEST_F(Win32Windows, AWindowWithoutMenuBarHidesTheTaskbarAndItsMenuUntilShownAgain) {
  // A window of this class, registered inside the test process, is what the menu-bar code hides
  // and shows in this test.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "SHELL_TRAYWND";
  RegisterClassA(&wc);
  HWND tray = CreateWindowExA(0, "SHELL_TRAYWND", "", WS_POPUP | WS_VISIBLE, 0, 570, 800, 30, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(IsWindowVisible(tray));
  WindowObject* w = make("Kiosk", 0, {100, 120, 300, 420});
  EXPECT_EQ(windowMenusVisibleGetter(w, 0), 1);  // a new window keeps its menu bar
  RuntimeViewWindow* view = openWindow(w);
  HWND h = static_cast<HWND>(view->native);
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1000, "File");
  SetMenu(h, menu);

  // Hiding the menu bar removes the native menu and hides the taskbar window; showing it again
  // restores both, including the same HMENU.
  windowMenusVisibleSetter(w, 0, 0);
  pump();
  EXPECT_FALSE(IsWindowVisible(tray));
  EXPECT_EQ(GetMenu(h), nullptr);
  // While the application is inactive the taskbar is shown, and it is hidden again on
  // reactivation, as long as the menu bar stays hidden.
  SendMessageA(h, WM_ACTIVATEAPP, FALSE, 0);  // another application's turn: the taskbar is back
  pump();
  EXPECT_TRUE(IsWindowVisible(tray));
  SendMessageA(h, WM_ACTIVATEAPP, TRUE, 0);
  pump();
  EXPECT_FALSE(IsWindowVisible(tray));
  windowMenusVisibleSetter(w, 0, 1);
  pump();
  EXPECT_TRUE(IsWindowVisible(tray));
  EXPECT_EQ(GetMenu(h), menu);

  windowMenusVisibleSetter(w, 0, 0);
  pump();
  // The process end handlers show the taskbar again, even though the window still has its menu bar
  // hidden.
  sys::runProcessEndHandlers();  // what every end of the process does
  pump();
  EXPECT_TRUE(IsWindowVisible(tray));
  // The menu bar is shown again before the test ends, so that no window is left with it hidden.
  windowMenusVisibleSetter(w, 0, 1);
  DestroyWindow(tray);
}

extern "C" uint32_t winMouseDownHandler(Object*, int32_t x, int32_t y) {
  heard.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y));
  return 0;
}

// Overrides command so that a notification from the control shows up in the shared list instead of
// being acted on.
class RecordingControl : public ControlPane {
 public:
  using ControlPane::ControlPane;
  void command(int32_t notification) override { heard.push_back("command " + std::to_string(notification)); }
};

TEST_F(Win32Windows, APressOnAStandardControlGoesThroughTheTreeAndIsReplayedToIt) {
  addEventHandler(cls, stringFromText("MouseDown"), 0, reinterpret_cast<void*>(winMouseDownHandler));
  RuntimeViewWindow* view = openWindow(make("Buttons", 0, {100, 100, 300, 400}));
  // The pane's rectangle and the native button match: both have left 30, top 20, width 100 and
  // height 30.
  auto* button = new RecordingControl(view, 0, {20, 30, 50, 130});
  HWND b = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 20, 100, 30,
                           static_cast<HWND>(view->native), nullptr, GetModuleHandleA(nullptr), nullptr);
  button->native = b;
  subclassControl(button);
  subclassControl(button);  // once
  // Subclassing stores the pane under the "ZVInstance" property of the control; the second call
  // changes nothing.
  EXPECT_EQ(GetPropA(b, "ZVInstance"), button);
  struct Case {
    const char* name;
    UINT down, up;
  } presses[] = {{"left", WM_LBUTTONDOWN, WM_LBUTTONUP}, {"right, as a left press", WM_RBUTTONDOWN, WM_RBUTTONUP}};
  for (const Case& c : presses) {
    heard.clear();
    SendMessageA(b, c.down, 0, MAKELPARAM(10, 10));
    SendMessageA(b, c.up, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"command " + std::to_string(BN_CLICKED)})) << c.name;
  }
  // Disabled, the control refuses the press and the window has it.
  heard.clear();
  button->setEnabled(false, false);
  SendMessageA(b, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
  SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  // With the control disabled, the press goes to the window in window coordinates, (30 + 10, 20 +
  // 10) = 40,30, and the control sends no command.
  EXPECT_EQ(heard, (std::vector<std::string>{"MouseDown 40,30"}));

  // Unsubclassing clears both the property and the saved procedure, so the control can be
  // subclassed again.
  unsubclassControl(button);
  EXPECT_EQ(GetPropA(b, "ZVInstance"), nullptr);
  EXPECT_EQ(button->previousProcedure, nullptr);
  subclassControl(button);
  // After release, the window's tree still holds the pane, and closing the view destroys the
  // control's native window.
  button->release();  // the window's tree keeps it until the window closes
  view->close();
  EXPECT_FALSE(IsWindow(b));
}

// These are set by the quit callbacks and reset by each MdiWindows SetUp.
bool quitAsked, quitAllowed, loopEnded;

// In MDI mode documents are children of the frame's client; other kinds
// stay top-level windows.
class MdiWindows : public Win32Windows {
 protected:
  void SetUp() override {
    Win32Windows::SetUp();
    quitAsked = loopEnded = false;
    quitAllowed = false;
    // The mayQuit callback records that it was asked (using the comma operator) and then returns
    // quitAllowed.
    createMdiFrame("Frame", {[] { return quitAsked = true, quitAllowed; }, [] { loopEnded = true; }});
    finishMdiFrame();
  }
  void TearDown() override {
    Win32Windows::TearDown();
    windows.clear();
    // The frame is destroyed only if it still exists, because the closing test has already
    // destroyed it.
    if (mdiFrameWindow()) DestroyWindow(mdiFrameWindow());
  }
};

TEST_F(MdiWindows, TheFrameHoldsAClientWhoseChildrenAreTheDocuments) {
  HWND frame = mdiFrameWindow(), client = mdiClientWindow();
  ASSERT_TRUE(IsWindow(frame));
  ASSERT_TRUE(IsWindow(client));
  char cls[32];
  GetClassNameA(frame, cls, sizeof cls);
  EXPECT_STREQ(cls, "ZV_MDIFRAME");
  EXPECT_EQ(GetParent(client), frame);
  EXPECT_EQ(uint32_t(GetWindowLongA(client, GWL_STYLE)) & 0x52300000u, 0x52300000u);

  RuntimeViewWindow* first = openWindow(make("One", 0, {0, 0, 150, 200}));
  // Frames 0 and 6 both become MDI children of the client, while frame 1 stays a top-level window
  // owned by the frame.
  RuntimeViewWindow* second = openWindow(make("Two", 6, {0, 0, 150, 200}));
  RuntimeViewWindow* tools = openWindow(make("Tools", 1, {50, 50, 150, 150}));
  HWND one = static_cast<HWND>(first->native), two = static_cast<HWND>(second->native);
  GetClassNameA(one, cls, sizeof cls);
  EXPECT_STREQ(cls, "ZV_MDICHILD");
  EXPECT_EQ(GetParent(one), client);
  EXPECT_EQ(GetParent(two), client);
  EXPECT_EQ(GetWindowLongA(one, GWL_ID), 3000);  // the client numbers its children from 3000
  EXPECT_EQ(GetWindowLongA(two, GWL_ID), 3001);
  EXPECT_EQ(findWindowPane(one), first);
  EXPECT_EQ(GetAncestor(static_cast<HWND>(tools->native), GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(static_cast<HWND>(tools->native), GW_OWNER), frame);

  RECT r;
  GetClientRect(one, &r);
  // The bounds {0, 0, 150, 200} give a child whose client area is 200 wide and 150 high.
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 150);
  // Bounds are the client's coordinates: the loop leaves a child where it is.
  const Rect16 placed = first->window->bounds;
  updateWindows();
  POINT origin = {0, 0};
  MapWindowPoints(one, client, &origin, 1);
  EXPECT_EQ(origin.x, placed.left);
  EXPECT_EQ(origin.y, placed.top);

  first->close();
  EXPECT_FALSE(IsWindow(one));
  EXPECT_TRUE(IsWindow(two));
}

TEST_F(MdiWindows, ClosingTheFrameAsksTheApplicationFirst) {
  HWND frame = mdiFrameWindow();
  // Because quitAllowed is false, the frame asks the application and then stays open, and the loop
  // is not ended.
  SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(quitAsked);
  EXPECT_FALSE(loopEnded);
  EXPECT_TRUE(IsWindow(frame));
  quitAllowed = true;
  // Once quitting is allowed, endLoop runs, the frame is destroyed, and the client handle becomes
  // null.
  SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(loopEnded);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(mdiClientWindow(), nullptr);
}

TEST_F(MdiWindows, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  // These tests run only when ZV_SCREENSHOT names a file, so ordinary runs skip them.
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  HWND frame = mdiFrameWindow();
  MoveWindow(frame, 20, 20, 640, 480, TRUE);
  WindowObject* doc = make("Log", 0, {0, 0, 200, 300});
  doc->hasBackColor = 1;
  doc->backColor = 0xE0F0FF;
  RuntimeViewWindow* a = openWindow(doc);
  // The colour fields are written directly on the object, and the setter is then called after the
  // view exists so that the open window takes the colour.
  windowHasBackColorSetter(doc, 0, 1);
  RuntimeViewWindow* b = openWindow(make("Settings", 0, {0, 0, 160, 260}));
  for (RuntimeViewWindow* v : {a, b}) UpdateWindow(static_cast<HWND>(v->native));
  // Repeated pumping lets the paint messages that follow UpdateWindow and any later messages run
  // before the screen is captured.
  for (int i = 0; i < 20; ++i) pump();
  saveScreen(file);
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
  // A pane is added to the document window so that it appears in the captured picture.
  SubPane* pane = openPane(document, {20, 20, 120, 200});
  for (RuntimeViewWindow* v : {document, box}) UpdateWindow(static_cast<HWND>(v->native));
  for (int i = 0; i < 20; ++i) pump();
  saveScreen(file);
  pane->release();
}

}  // namespace
}  // namespace zv
