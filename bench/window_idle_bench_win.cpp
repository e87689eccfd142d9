// An idle application with one window open: between the user's actions the
// event loop must sleep, not poll the mouse or repaint.
#include <windows.h>

#include <cstdio>

#include "idle_win.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "startup/eventloop.h"
#include "startup/windowing.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

int main() {
  using namespace zv;
  installClassTables({objectClasses(), valueClasses(), uiClasses()});
  installWindowing();
  auto* w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  w->title = stringFromText("Idle");
  w->bounds = {100, 100, 400, 500};
  w->visible = w->closeBox = w->growIcon = 1;
  w->placement = -1;
  w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  RuntimeViewWindow* view = openWindow(w);
  if (!view) {
    std::printf("panes: idle with one window: the window could not be made\n");
    return 1;
  }
  const bench::IdleRun idle = bench::runIdle();
  std::printf("panes: idle with one window open: %.1f s, processor %.2f%% of one core (want < 1%%)\n", idle.wall,
              idle.percent());
  unlockObject(&w->header);
  return 0;
}
