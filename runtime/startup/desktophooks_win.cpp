/*
 * installDesktop fills the system, event-loop and start-up hook tables with this platform's
 * routines. It must run before anything calls through those hooks.
 */
#include "startup/desktophooks.h"

#include <windows.h>

#include "graphics/picture.h"
#include "media/sound.h"
#include "startup/eventloop.h"
#include "startup/runtimeinit.h"
#include "startup/settings.h"
#include "system/systemhooks.h"
#include "system/systemservices.h"
#include "ui/runtimeview.h"
#include "ui/window_win.h"

namespace zv {
namespace {

// Key, mouse and non-client mouse messages. Any other message leaves the modifiers set by the last
// input.
bool isInput(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// The modifiers as they stood when the input message was made: the key
// state that GetKeyState keeps in step with the messages read.
void noteModifiers(void* m) {
  const MSG& msg = *static_cast<const MSG*>(m);
  if (!isInput(msg.message)) return;
  uint16_t mods = 0;
  // A negative GetKeyState means the key is down. Ctrl with Shift gives 0x1000 | 0x0200 = 0x1200.
  // Either Windows key sets 0x0100.
  if (GetKeyState(VK_CONTROL) < 0) mods |= 0x1000;
  if (GetKeyState(VK_SHIFT) < 0) mods |= 0x0200;
  if (GetKeyState(VK_MENU) < 0) mods |= 0x0800;
  if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) mods |= 0x0100;
  setEventModifiers(mods);
}

// Lists every view. A view counts as visible only if it has a window, that window is visible and
// the view itself reports visible.
std::vector<OpenWindow> openWindows() {
  std::vector<OpenWindow> open;
  for (RuntimeViewWindow* v = firstView(); v; v = v->nextView)
    open.push_back({v->native, v->window && v->window->visible && v->isVisible()});
  return open;
}

}  // namespace

void installDesktop() {
  SystemHooks& h = systemHooks();
  h.openWindows = openWindows;
  h.mdi = [] { return settings().mdi; };
  h.mdiFrame = [] { return static_cast<void*>(mdiFrameWindow()); };
  h.applicationTitle = [] {
    STRING t = settings().title;
    // Built with the string's length, so no terminator is relied on.
    return std::string(stringCView(t), size_t(stringLength(t)));
  };
  eventLoopHooks().noteInput = noteModifiers;
  eventLoopHooks().releaseSound = stopFileSounds;
  startupHooks().makeSound = newSampleSound;
  // The first argument is not used. The picture is built from the bytes available, and its header
  // is returned.
  startupHooks().makePicture = [](uint32_t, const uint8_t* data, uint32_t available) {
    return &pictureFromData(data, available)->header;
  };
}

}  // namespace zv
