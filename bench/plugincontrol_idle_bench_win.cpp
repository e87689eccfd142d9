// An idle application showing one BevelButton of the stand-in plug-in: its
// idle task runs every 10 ticks, and between those the event loop must
// sleep.  Want under 1% of a core.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/tasks.h"
#include "controls/controlclasses.h"
#include "controls/plugincontrol.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "plugins/registry.h"
#include "standin_win.h"
#include "startup/eventloop.h"
#include "startup/windowing.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace {

// Under Wine the process's times come from Linux: /proc/self/stat through
// the Z: drive (user and system time in 1/100 s, fields 14 and 15).
double cpuSecondsFromLinux() {
  FILE* f = std::fopen("Z:\\proc\\self\\stat", "r");
  if (!f) return -1;
  char line[1024] = {};
  std::fgets(line, sizeof line, f);
  std::fclose(f);
  const char* p = std::strrchr(line, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
  return double(utime + stime) / 100.0;
}

double cpuSeconds() {
  const double linux = cpuSecondsFromLinux();
  if (linux >= 0) return linux;
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto s = [](FILETIME f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7; };
  return s(kernel) + s(user);
}

// Ends the run after ten seconds; once a second, so it wakes the loop
// hardly at all.
struct Stopper : zv::PeriodicTask {
  Stopper() : PeriodicTask(60) {}
  void run() override {
    if (GetTickCount() - start >= 10000) zv::requestQuit();
  }
  DWORD start = GetTickCount();
};

}  // namespace

int main() {
  using namespace zv;
  installClassTables({objectClasses(), valueClasses(), uiClasses(), graphicsClasses(), controlClasses()});
  installWindowing();
  HMODULE library = LoadLibraryA(bench::standInPath().c_str());
  auto main = library ? reinterpret_cast<void (*)(void* (*)(const char*))>(
                            reinterpret_cast<void*>(GetProcAddress(library, "ZOVAPluginMain")))
                      : nullptr;
  if (!main) {
    std::printf("plug-ins: idle with one BevelButton: %s did not load\n", bench::standInPath().c_str());
    return 1;
  }
  beginPlugin();
  main(bench::resolve);
  endPlugin();
  auto* w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  w->title = stringFromText("Idle");
  w->bounds = {100, 100, 400, 500};
  w->visible = w->closeBox = w->growIcon = 1;
  w->placement = -1;
  w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  if (!openWindow(w)) {
    std::printf("plug-ins: idle with one BevelButton: the window could not be made\n");
    return 1;
  }
  auto* c = reinterpret_cast<ControlObject*>(createObject(findPluginClass("BevelButton")));
  c->window = w;
  c->bounds = {20, 20, 46, 180};
  c->visible = c->enabled = 1;
  createPluginPane(c);
  Stopper stopper;
  const double cpu0 = cpuSeconds();
  const DWORD wall0 = GetTickCount();
  RuntimeRun();
  const double cpu = cpuSeconds() - cpu0;
  const double wall = (GetTickCount() - wall0) / 1000.0;
  std::printf("plug-ins: idle with one BevelButton: %.1f s, processor %.2f%% of one core (want < 1%%)\n", wall,
              100.0 * cpu / wall);
  unlockObject(&c->header);
  unlockObject(&w->header);
  return 0;
}
