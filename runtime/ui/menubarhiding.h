// Hiding the menu bar: a window that asks for no menu bar takes the
// taskbar away and detaches its own menu, as full-screen applications do.
//
// The taskbar belongs to the whole desktop, not to this process, so it must
// come back however the process ends: a clean quit, a failed assertion's
// Cancel, an unhandled exception, running out of memory.  The state here is
// plain and small so that the last thing the process does can undo it
// without allocating.
#pragma once

namespace zv {

// What hiding needs of the window system; the Win32 glue fills it and tests
// record it.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void* findTaskbar() { return nullptr; }
  // visible: shown without activating it; else hidden.
  virtual void showTaskbar(void* taskbar, bool visible) { (void)taskbar, (void)visible; }
  virtual void* menuOf(void* window) { (void)window; return nullptr; }
  virtual void setMenu(void* window, void* menu) { (void)window, (void)menu; }
};
// Returns the previous one; null puts back the one that does nothing.
Shell* setShell(Shell* shell);

// Hides the taskbar and detaches the menu of `window` (the active one),
// once until showMenuBar.
void hideMenuBar(void* window);
// Gives back the taskbar and the detached menu.
void showMenuBar();
bool menuBarHidden();

// The application went to the background (the taskbar comes back while
// the user works elsewhere) or came to the front with an active window
// that does or does not hide the menu bar.
void applicationDeactivated();
void applicationActivated(void* window, bool hidesMenuBar);

// Shows the taskbar if this process hid it.  Safe to call from any exit
// path, any number of times; allocates nothing.
void restoreTaskbar();

}  // namespace zv
