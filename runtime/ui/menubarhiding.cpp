#include "ui/menubarhiding.h"

#include "base/platform.h"
#include "base/tasks.h"

namespace zv {

namespace {

Shell idleShell;
Shell* shell = &idleShell;

bool hidden;           // asked for by a window, until showMenuBar
bool taskbarHidden;    // what this process did to the taskbar now
void* menuWindow;      // the window whose menu was detached, and the menu
void* detachedMenu;

void setTaskbar(bool visible) {
  if (taskbarHidden == !visible) return;
  void* taskbar = shell->findTaskbar();
  if (!taskbar) return;
  shell->showTaskbar(taskbar, visible);
  taskbarHidden = !visible;
}

// A clean shutdown destroys the exit list; every other end of the process
// runs the process-end handlers.  Either gives the taskbar back.
class TaskbarAtExit : public ExitListItem {
 public:
  void destroyAtExit() override { restoreTaskbar(); }
};

void watchExit() {
  static TaskbarAtExit atExit;
  static bool watching;
  if (watching) return;
  watching = true;
  sys::atProcessEnd(restoreTaskbar);
}

}  // namespace

Shell* setShell(Shell* s) {
  Shell* old = shell == &idleShell ? nullptr : shell;
  shell = s ? s : &idleShell;
  return old;
}

void hideMenuBar(void* window) {
  if (hidden) return;
  hidden = true;
  watchExit();
  setTaskbar(false);
  menuWindow = window;
  detachedMenu = window ? shell->menuOf(window) : nullptr;
  if (detachedMenu) shell->setMenu(window, nullptr);
}

void showMenuBar() {
  if (!hidden) return;
  hidden = false;
  setTaskbar(true);
  if (detachedMenu) shell->setMenu(menuWindow, detachedMenu);
  menuWindow = detachedMenu = nullptr;
}

bool menuBarHidden() { return hidden; }

void applicationDeactivated() { setTaskbar(true); }

void applicationActivated(void* window, bool hidesMenuBar) {
  if (!hidesMenuBar) return;
  if (hidden) setTaskbar(false);
  else hideMenuBar(window);
}

void restoreTaskbar() { setTaskbar(true); }

}  // namespace zv
