/*
 * Tests Win32 menus end to end on a real window. SetUp installs the class tables, the Win32
 * windows and the menus, and closes leftover views so the bar goes to a fresh window. It then
 * builds a bar with Apple (not made), File and Edit menus, and opens a MainWindow whose
 * FileConnect and EnableMenuItems handlers log to `heard`. `carrier` is whichever HWND holds the
 * bar: the window itself, or the MDI frame. The tests check labels and separators, the WM_INITMENU
 * enabling cycle, command dispatch and keyboard shortcuts, plus an optional screenshot.
 */
#include "ui/menubar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/menubar_win.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Log of the handlers that ran; SetUp clears it, and so do tests between the steps they check.
std::vector<std::string> heard;

extern "C" {
uint32_t winOnConnect(Object*) {
  heard.push_back("window FileConnect");
  return 1;
}
// Logs and enables nothing, which is why Connect is still grayed after the cycle.
uint32_t winOnEnableMenuItems(Object*) {
  heard.push_back("window EnableMenuItems");
  return 0;
}
}

// `cls` becomes classIndex, which itemClass maps to a class record when the bar is built.
MenuEntry entry(int32_t kind, const std::string& text, const std::string& name = {}, const std::string& key = {},
                int32_t cls = 0) {
  MenuEntry e;
  e.kind = kind;
  e.text = text;
  e.name = name;
  e.commandKey = key;
  e.classIndex = cls;
  return e;
}

// Entries with class index 1 (Quit here) get QuitMenuItem, which enables itself; every other entry
// gets plain MenuItem.
ClassRecord* itemClass(int32_t n) { return builtinClass(n == 1 ? "QuitMenuItem" : "MenuItem"); }

class Win32Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    installWin32Windows();
    installWin32Menus();
    // The bar goes to a document window when none carries it: windows other
    // tests left open would hold it.
    while (RuntimeViewWindow* v = firstView()) v->close();
    heard.clear();
    MenuEntry apple = entry(kMenuEntryNotMade, "Apple");
    MenuEntry file = entry(kMenuEntryOrdinary, "File");
    // Connect's "Shift-K" is shown as "Ctrl+Shft+K", "-" becomes a separator, and the placeholder
    // does not appear, which leaves File with three items.
    file.items = {entry(0, "Connect", "FileConnect", "Shift-K"), entry(0, "-", "FileRule"),
                  entry(0, "Quit", "FileQuit", "Q", 1), entry(kMenuEntryPlaceholder, "")};
    MenuEntry edit = entry(kMenuEntryOrdinary, "Edit");
    edit.items = {entry(0, "Undo", "EditUndo", "Z"), entry(0, "Cut", "EditCut", "X"),
                  entry(0, "Copy", "EditCopy", "C"), entry(0, "Paste", "EditPaste", "V"),
                  entry(kMenuEntryPlaceholder, "")};
    MenuBarDescription d;
    // Four top-level entries give a bar of two items, because the test expects neither the
    // not-made Apple entry nor the placeholder to get a title.
    d.menus = {apple, file, edit, entry(kMenuEntryPlaceholder, "")};
    buildMenuBar(d, itemClass);
    cls = newClassRecord();
    cls->name = stringFromText("MainWindow");
    cls->super = builtinClass("Window");
    cls->instanceSize = 120;
    addMenuHandler(cls, stringFromText("FileConnect"), reinterpret_cast<void*>(winOnConnect));
    addEventHandler(cls, stringFromText("EnableMenuItems"), 0, reinterpret_cast<void*>(winOnEnableMenuItems));
    w = reinterpret_cast<WindowObject*>(createObject(cls));
    w->title = stringFromText("Menus");
    w->placement = -1;
    // The test expects a client height of 300, which is 380 minus 80, so the frame must grow to
    // fit the menu.
    w->bounds = {80, 60, 380, 460};
    w->visible = 1;
    w->closeBox = 1;
    view = openWindow(w);
    ASSERT_NE(view, nullptr);
    // `h` is the document window even in MDI mode, where it is the frame's child rather than the
    // carrier.
    h = static_cast<HWND>(view->native);
    // Tests before these may have left the process in MDI mode, where the
    // frame carries the bar and the window is its active child.
    carrier = mdiFrameWindow() ? mdiFrameWindow() : h;
  }
  void TearDown() override {
    // A test may already have closed the view, in which case w->view is null.
    if (w->view) w->view->close();
    unlockObject(&w->header);
    // Destroying the bar and clearing shortcuts means the next SetUp starts from its own bar.
    destroyMenuBar();
    shortcuts().clear();
  }
  // Runs every queued message, passing each through preTranslate first so shortcut keys are
  // handled before TranslateMessage; a message preTranslate consumes is not dispatched.
  static void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (preTranslate(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  std::string label(HMENU m, UINT position) {
    char text[256];
    const int n = GetMenuStringA(m, position, text, sizeof text, MF_BYPOSITION);
    // A failed lookup returns 0 characters, which gives an empty string.
    return std::string(text, size_t(n > 0 ? n : 0));
  }

  ClassRecord* cls = nullptr;
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  HWND h = nullptr;
  HWND carrier = nullptr;
};

TEST_F(Win32Menus, TheFirstDocumentWindowCarriesTheBarWithItsLabels) {
  HMENU bar = GetMenu(carrier);
  ASSERT_EQ(bar, static_cast<HMENU>(menuBar()->native));
  ASSERT_EQ(GetMenuItemCount(bar), 2) << "no blank titles for submenus or the kind-1 entry";
  EXPECT_EQ(label(bar, 0), "File");
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  // The tab separates the label from the shortcut text shown at the right of the menu.
  EXPECT_EQ(label(file, 0), "Connect\tCtrl+Shft+K");
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(label(file, 2), "Quit\tCtrl+Q");
  // The client area keeps its bounds: the frame grew by the menu.
  RECT client;
  GetClientRect(h, &client);
  // Checked only when the window carries the bar itself; in MDI mode the frame's menu does not
  // change the child's client area.
  if (carrier == h) EXPECT_EQ(client.bottom, 300);
}

TEST_F(Win32Menus, InitMenuRunsTheCycleAndCommandsReachTheWindow) {
  HMENU file = GetSubMenu(GetMenu(carrier), 0);
  // WM_INITMENU on the carrier runs the enabling cycle, and only the window's EnableMenuItems
  // handler is heard.
  SendMessageA(carrier, WM_INITMENU, WPARAM(GetMenu(carrier)), 0);
  EXPECT_EQ(heard, std::vector<std::string>{"window EnableMenuItems"});
  EXPECT_TRUE(GetMenuState(file, 0, MF_BYPOSITION) & MF_GRAYED) << "nobody enabled Connect";
  EXPECT_FALSE(GetMenuState(file, 2, MF_BYPOSITION) & MF_GRAYED) << "Quit enables itself";
  heard.clear();
  // The Connect item's id as wParam is routed to the window's FileConnect handler.
  SendMessageA(carrier, WM_COMMAND, GetMenuItemID(file, 0), 0);
  EXPECT_EQ(heard, std::vector<std::string>{"window FileConnect"});
}

TEST_F(Win32Menus, TheKeyboardShortcutRunsTheCommand) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit (0x80) marks a key as down in the keyboard state, so Ctrl and Shift read as held
  // while K arrives.
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SetFocus(h);
  // Posted rather than sent, so that the key goes through pump and preTranslate as a real
  // keystroke would.
  PostMessageA(h, WM_KEYDOWN, 'K', 0);
  pump();
  // Releases Ctrl and Shift so that later tests do not see them held.
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(heard, std::vector<std::string>{"window FileConnect"});
}

// For people to look at, not a check: with ZV_SCREENSHOT naming a file,
// the File menu is opened under its title and the screen saved there.
const char* screenshotFile;

// Runs inside TrackPopupMenu's modal loop. It kills its own timer so it fires only once, saves the
// screen with the menu open, and then EndMenu closes the menu so the test can return.
void CALLBACK takeShot(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  saveScreen(screenshotFile);
  EndMenu();
}

TEST_F(Win32Menus, Screenshot) {
  screenshotFile = std::getenv("ZV_SCREENSHOT");
  if (!screenshotFile) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  UpdateWindow(h);
  pump();
  RECT title;
  // The popup is placed at the File title's bottom-left corner, so it looks as if it dropped from
  // the bar.
  GetMenuItemRect(carrier, GetMenu(carrier), 0, &title);
  // A timer with no window calls takeShot after 500 ms, while the following call is still blocked.
  SetTimer(nullptr, 0, 500, takeShot);
  TrackPopupMenu(GetSubMenu(GetMenu(carrier), 0), TPM_LEFTALIGN | TPM_TOPALIGN, title.left, title.bottom, 0, carrier,
                 nullptr);
}

}  // namespace
}  // namespace zv
