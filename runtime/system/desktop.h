// What the system services ask of the desktop: monitors, fonts, the state of
// keys and of the mouse.  The Windows build answers from the system
// (desktop_win.cpp); tests put a fake in its place, so that the screen list,
// the font list and the key mapping are checked natively.
//
// The services that show something (the message box, the shell, the colour
// dialog) are Win32 glue and do not pass through here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct ScreenArea {
  int32_t left = 0, top = 0, width = 0, height = 0, depth = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The monitors in the system's order; empty when the system has no
  // monitor functions or none answers.
  virtual std::vector<ScreenArea> monitors() = 0;
  // The primary desktop: (0, 0), the screen's size and depth.
  virtual ScreenArea primaryScreen() = 0;
  // What the system counts as monitors; may be 0.
  virtual int32_t monitorCount() = 0;
  // Every typeface of the screen, in the system's order, duplicates kept.
  virtual std::vector<std::string> fontNames() = 0;
  // The key's state as of the message being handled, and at this moment.
  virtual bool keyDown(int32_t virtualKey) = 0;
  virtual bool asyncKeyDown(int32_t virtualKey) = 0;
  virtual void mousePosition(int32_t& x, int32_t& y) = 0;
  // The primary button: the left one, or the right one when they are swapped.
  virtual bool primaryButtonDown() = 0;
};

// The desktop in use; the system's unless a test set another.
Desktop& desktop();
// Puts d in place (null: the system's again); returns the one it replaces.
Desktop* setDesktop(Desktop* d);
// The system's desktop of this build.
Desktop& systemDesktop();

}  // namespace zv
