// Finding an event handler on a class five levels deep with twenty handlers
// per class, after the first look-up, against a virtual call.
#include <windows.h>

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "objects/hooks.h"
#include "startup/subsystems.h"
#include "ui/uiclasses.h"

namespace {

struct Base {
  virtual ~Base() = default;
  virtual void* handler() = 0;
};
struct Leaf : Base {
  // Kept out of line: a baseline the compiler inlines measures no call at all.
  __attribute__((noinline)) void* handler() override { return this; }
};

char routines[5][20];

}  // namespace

int main() {
  zv::installBuiltinClasses();
  const char* names[] = {"Open",     "Close",   "Paint",     "KeyDown",   "MouseMove", "MouseDown", "MouseUp",
                         "Resized",  "Moved",   "Activate",  "Deactivate", "MouseEnter", "MouseExit", "MouseDrag",
                         "DropObject", "EnableMenuItems", "CancelClose", "Custom1", "Custom2", "Custom3"};
  zv::ClassRecord* c = zv::findClass("Window");
  for (int level = 0; level < 5; ++level) {
    zv::ClassRecord* k = zv::newClassRecord();
    k->super = c;
    k->instanceSize = 120;
    for (int h = 0; h < 20; ++h) zv::addEventHandler(k, zv::stringFromText(names[h]), 0, &routines[level][h]);
    c = k;
  }
  zv::Object* o = zv::createObject(c);
  Base* b = new Leaf;
  Base* volatile vb = b;
  const int n = 10'000'000;
  double lookUp = 1e9, virtualCall = 1e9;
  void* volatile sink;
  for (int round = 0; round < 5; ++round) {
    double t0 = now();
    for (int i = 0; i < n; ++i) sink = zv::findEventHandler(o, zv::events::Window_Paint);
    lookUp = std::min(lookUp, now() - t0);
    t0 = now();
    for (int i = 0; i < n; ++i) sink = vb->handler();
    virtualCall = std::min(virtualCall, now() - t0);
  }
  (void)sink;
  std::printf("hooks: handler look-up, 5 levels x 20 handlers, repeated: %.1f ns; virtual call %.1f ns; ratio %.2f "
              "(want < 5)\n",
              lookUp / n * 1e9, virtualCall / n * 1e9, lookUp / virtualCall);
  delete b;
  return 0;
}
