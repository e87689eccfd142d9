/*
 * Tests hiding the taskbar and menu against RecordingShell, which logs each taskbar and menu
 * change to `heard` and tracks the taskbar's visibility and the window's current menu. The fixture
 * installs this shell before each test. Afterwards it shows the bar, restores the taskbar and puts
 * back the previous shell, so the module's global state starts clean each time. On non-Windows
 * builds, a death test checks that the taskbar comes back in child processes that end abnormally.
 */
#include "ui/menubarhiding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/tasks.h"

namespace zv {
namespace {

// Distinct arrays give distinct non-null addresses to stand for handles; only the addresses are
// compared.
char taskbarHandle[] = "taskbar", windowHandle[] = "window", menuHandle[] = "menu";

class RecordingShell : public Shell {
 public:
  // With hasTaskbar false, findTaskbar gives null and the hiding code makes no taskbar calls at
  // all.
  void* findTaskbar() override { return hasTaskbar ? taskbarHandle : nullptr; }
  void showTaskbar(void*, bool visible) override {
    heard.push_back(visible ? "show taskbar" : "hide taskbar");
    taskbarVisible = visible;
  }
  // Only windowHandle has a menu, and after a detach `menu` is null, so menuOf reports none.
  void* menuOf(void* w) override { return w == windowHandle ? menu : nullptr; }
  void setMenu(void*, void* m) override {
    heard.push_back(m ? "attach menu" : "detach menu");
    menu = m;
  }
  bool hasTaskbar = true, taskbarVisible = true;
  void* menu = menuHandle;
  std::vector<std::string> heard;
};

class MenuBarHiding : public ::testing::Test {
 protected:
  void SetUp() override { old = setShell(&shell); }
  // showMenuBar and restoreTaskbar run before the shell is swapped back, so the calls that undo
  // this test reach this test's shell.
  void TearDown() override {
    showMenuBar();
    restoreTaskbar();
    setShell(old);
  }
  RecordingShell shell;
  Shell* old = nullptr;
};

TEST_F(MenuBarHiding, HidingTakesTaskbarAndMenuOnceAndShowingGivesThemBack) {
  hideMenuBar(windowHandle);
  // The second call returns at once, so the log shows one hide and one detach.
  hideMenuBar(windowHandle);  // once until shown again
  EXPECT_TRUE(menuBarHidden());
  EXPECT_FALSE(shell.taskbarVisible);
  EXPECT_EQ(shell.menu, nullptr);
  showMenuBar();
  showMenuBar();
  EXPECT_FALSE(menuBarHidden());
  EXPECT_EQ(shell.menu, menuHandle);
  EXPECT_EQ(shell.heard, (std::vector<std::string>{"hide taskbar", "detach menu", "show taskbar", "attach menu"}));
}

TEST_F(MenuBarHiding, TheTaskbarComesBackWhileTheApplicationIsInTheBackground) {
  hideMenuBar(windowHandle);
  applicationDeactivated();
  EXPECT_TRUE(shell.taskbarVisible);
  EXPECT_TRUE(menuBarHidden());  // the menu stays detached
  // The bar is already hidden, so activation only hides the taskbar again, without a second
  // detach.
  applicationActivated(windowHandle, true);
  EXPECT_FALSE(shell.taskbarVisible);
  applicationDeactivated();
  // With hidesMenuBar false, activation returns at once, so the taskbar stays shown while the menu
  // is still detached.
  applicationActivated(windowHandle, false);  // a window that keeps its menu bar
  EXPECT_TRUE(shell.taskbarVisible);
  EXPECT_EQ(shell.heard,
            (std::vector<std::string>{"hide taskbar", "detach menu", "show taskbar", "hide taskbar", "show taskbar"}));
}

TEST_F(MenuBarHiding, ActivatingAWindowThatHidesTheMenuBarHidesIt) {
  // A window that keeps its bar changes nothing; one that hides it goes through hideMenuBar.
  applicationActivated(windowHandle, false);
  EXPECT_FALSE(menuBarHidden());
  applicationActivated(windowHandle, true);
  EXPECT_TRUE(menuBarHidden());
  EXPECT_FALSE(shell.taskbarVisible);
}

TEST_F(MenuBarHiding, WithoutATaskbarOnlyTheMenuGoes) {
  shell.hasTaskbar = false;
  hideMenuBar(windowHandle);
  restoreTaskbar();
  // The taskbar was never recorded as hidden, so restoreTaskbar has nothing to undo and only the
  // detach is logged.
  EXPECT_EQ(shell.heard, (std::vector<std::string>{"detach menu"}));
}

TEST_F(MenuBarHiding, RestoringShowsOnlyATaskbarThisProcessHid) {
  // Nothing was hidden yet, so the restore is silent; the second restore after a hide is silent
  // too.
  restoreTaskbar();
  EXPECT_TRUE(shell.heard.empty());
  hideMenuBar(windowHandle);
  restoreTaskbar();
  restoreTaskbar();
  EXPECT_EQ(shell.heard, (std::vector<std::string>{"hide taskbar", "detach menu", "show taskbar"}));
}

TEST_F(MenuBarHiding, ACleanShutdownGivesTheTaskbarBack) {
  hideMenuBar(windowHandle);
  // The first hide registered TaskbarAtExit through watchExit, and destroying the exit list runs
  // its destroyAtExit.
  destroyExitList();
  EXPECT_TRUE(shell.taskbarVisible);
}

#if !defined(_WIN32)
// Says on standard error what the child process did to the taskbar.
class TellingShell : public RecordingShell {
 public:
  // Writes to stderr so that the parent can match what happened in the child process.
  void showTaskbar(void* t, bool visible) override {
    RecordingShell::showTaskbar(t, visible);
    std::fputs(visible ? "taskbar shown\n" : "taskbar hidden\n", stderr);
  }
};

TEST(MenuBarHidingDeathTest, TheTaskbarComesBackOnEveryEndOfTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Static, so the shell is still there when the child process's end handlers run.
  static TellingShell telling;
  struct End {
    const char* name;
    void (*end)();
  } ends[] = {
      {"failed assertion's Cancel", [] { sys::endProcess(); }},
      {"out of memory", [] { sys::outOfMemory(); }},
  };
  for (const End& e : ends) {
    // Each child hides the bar and then ends the process. The parent expects exit code 0, and
    // "taskbar hidden" then "taskbar shown" on stderr with at most one line between them.
    EXPECT_EXIT(
        {
          setShell(&telling);
          hideMenuBar(windowHandle);
          e.end();
        },
        ::testing::ExitedWithCode(0), "taskbar hidden\n(.*\n)?taskbar shown\n")
        << e.name;
  }
}
#endif

}  // namespace
}  // namespace zv
