/*
 * Runs the Windows services against the real system: the first screen against the system metrics,
 * the font list, the command line, the standard cursors, and a colour dialog that a timer cancels.
 * SetUp installs the class tables and clears the kept lists, so each test reads the desktop
 * afresh.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "system/systemclasses.h"
#include "system/systemservices.h"
#include "values/valueclasses.h"

extern "C" {
zv::STRING win32getCommandLine();
zv::Object* getArrowCursor();
zv::Object* getIBeamCursor();
zv::Object* getWatchCursor();
uint8_t selectColor(int32_t* color, zv::STRING prompt);
}

namespace {

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::systemClasses()});
    zv::forgetSystemLists();
  }
  void TearDown() override { zv::forgetSystemLists(); }
};

// ZV_EXPECT_SCREEN=WxH names the display the test runs on (e.g. Xvfb's).
TEST_F(Desktop, TheFirstScreenIsThePrimaryDisplay) {
  auto* s = reinterpret_cast<zv::ScreenObject*>(getScreen(0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->left, 0);
  EXPECT_EQ(s->top, 0);
  EXPECT_EQ(s->width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(s->height, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GT(s->depth, 0);
  if (const char* expected = std::getenv("ZV_EXPECT_SCREEN")) {
    EXPECT_EQ(std::to_string(s->width) + "x" + std::to_string(s->height), expected);
  }
  zv::unlockObject(&s->header);
  // The index one past getScreenCount finds no screen, so the count and the built list agree here.
  EXPECT_EQ(getScreen(getScreenCount()), nullptr);
}

TEST_F(Desktop, FontsCommandLineAndCursors) {
  EXPECT_GT(getFontCount(), 0);
  zv::STRING name = getFontName(0);
  EXPECT_GT(zv::stringLength(name), 0);
  zv::stringUnlock(name);

  zv::STRING line = win32getCommandLine();
  EXPECT_STREQ(zv::stringCView(line), GetCommandLineA());
  zv::stringUnlock(line);

  const struct {
    zv::Object* (*get)();
    LPCSTR id;
  } cursors[] = {{getArrowCursor, IDC_ARROW}, {getIBeamCursor, IDC_IBEAM}, {getWatchCursor, IDC_WAIT}};
  for (const auto& c : cursors) {
    auto* a = reinterpret_cast<zv::MouseCursorObject*>(c.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->header.cls, zv::builtinClass("MouseCursor"));
    // The object's handle must be the very handle LoadCursorA gives for the same id, since
    // standard cursors are shared.
    EXPECT_EQ(a->handle, LoadCursorA(nullptr, c.id));
    zv::unlockObject(&a->header);
  }
}

int dialogsSeen;

// Counts and cancels every window of this thread whose class name is #32770; returning TRUE lets
// the enumeration go on.
BOOL CALLBACK cancelDialog(HWND h, LPARAM) {
  char cls[16] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") == 0) {
    ++dialogsSeen;
    PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}
void CALLBACK cancelDialogs(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), cancelDialog, 0); }

TEST_F(Desktop, ACancelledColourChoiceKeepsTheColour) {
  int32_t color = 0x123456;
  // A thread timer with no window runs cancelDialogs every 100 ms from the dialog's own message
  // loop, because ChooseColorA blocks this thread until the dialog closes.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, cancelDialogs);
  dialogsSeen = 0;
  EXPECT_FALSE(selectColor(&color, nullptr));
  KillTimer(nullptr, timer);
  // Exactly one dialog was cancelled, and the cancel left color as it was.
  EXPECT_EQ(dialogsSeen, 1);
  EXPECT_EQ(color, 0x123456);
}

}  // namespace
