// An idle application showing one BevelButton of the stand-in plug-in: its
// idle task runs every 10 ticks, and between those the event loop must
// sleep.  Want under 1% of a core.
#include <windows.h>

#include <cstdio>

#include "controls/controlclasses.h"
#include "controls/plugincontrol.h"
#include "graphics/graphicsclasses.h"
#include "idle_win.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "plugins/registry.h"
#include "standin_win.h"
#include "startup/eventloop.h"
#include "startup/windowing.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

int main() {
  using namespace zv;
  installClassTables({objectClasses(), valueClasses(), uiClasses(), graphicsClasses(), controlClasses()});
  installWindowing();
  // If the library fails to load, or it lacks the exported entry routine, main stays null and the
  // program reports this and exits with 1.
  HMODULE library = LoadLibraryA(bench::standInPath().c_str());
  auto main = library ? reinterpret_cast<void (*)(void* (*)(const char*))>(
                            reinterpret_cast<void*>(GetProcAddress(library, "ZOVAPluginMain")))
                      : nullptr;
  if (!main) {
    std::printf("plug-ins: idle with one BevelButton: %s did not load\n", bench::standInPath().c_str());
    return 1;
  }
  // The entry routine runs between beginPlugin and endPlugin and is given bench::resolve. The
  // BevelButton class that findPluginClass looks up below must come from this step.
  beginPlugin();
  main(bench::resolve);
  endPlugin();
  auto* w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  w->title = stringFromText("Idle");
  w->bounds = {100, 100, 400, 500};
  w->visible = w->closeBox = w->growIcon = 1;
  w->placement = -1;
  w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  // openWindow returns null when the window cannot be made. In that case the run stops before any
  // control is added.
  if (!openWindow(w)) {
    std::printf("plug-ins: idle with one BevelButton: the window could not be made\n");
    return 1;
  }
  auto* c = reinterpret_cast<ControlObject*>(createObject(findPluginClass("BevelButton")));
  c->window = w;
  c->bounds = {20, 20, 46, 180};
  c->visible = c->enabled = 1;
  // The pane is created only after the control's window, bounds and visibility are set.
  createPluginPane(c);
  // percent() is cpu / wall times 100. For example, 0.05 s of processor time over 10 s of wall
  // time gives 0.5%, under the 1% goal.
  const bench::IdleRun idle = bench::runIdle();
  std::printf("plug-ins: idle with one BevelButton: %.1f s, processor %.2f%% of one core (want < 1%%)\n", idle.wall,
              idle.percent());
  unlockObject(&c->header);
  unlockObject(&w->header);
  return 0;
}
