// Mouse moves over a window of 2,000 controls against the same moves over a
// window of 20 controls, each control handling MouseEnter, MouseExit and
// MouseMove.  The controls lie in a grid; the path crosses them so that
// every move enters or leaves some.  Prints the ratio (lower is better; the
// goal is at most 1.5).
#include <cstdio>
#include <vector>

#include "benchclock.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

using namespace zv;

namespace {

int events;
extern "C" uint32_t onControlEvent(Object*) { return ++events, 0; }
extern "C" uint32_t onControlMove(Object*, int32_t, int32_t) { return ++events, 0; }

struct TestWindow {
  WindowObject* w;
  RuntimeViewWindow* view;
  std::vector<SubPane*> panes;
};

ClassRecord* subclass(const char* name, const char* super) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(name);
  c->super = builtinClass(super);
  c->instanceSize = c->super->instanceSize;
  return c;
}

TestWindow makeWindow(ClassRecord* windowClass, ClassRecord* controlClass, int count) {
  TestWindow t;
  t.w = reinterpret_cast<WindowObject*>(createObject(windowClass));
  t.w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  t.view = new RuntimeViewWindow(t.w, {0, 0, 2000, 2000}, 0, false);
  // Controls of 20 by 20 pixels, 40 to a row, 24 apart.
  for (int i = 0; i < count; ++i) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(controlClass));
    const int16_t left = int16_t((i % 40) * 24), top = int16_t((i / 40) * 24);
    c->bounds = {top, left, int16_t(top + 20), int16_t(left + 20)};
    c->pane = new SubPane(t.view, 0, c->bounds);
    t.panes.push_back(c->pane);
    collectionAdd(t.w->controls, &c->header, nullptr);
    unlockObject(&c->header);
  }
  return t;
}

void moveAcross(RuntimeViewWindow* view, int moves) {
  // Along the first row of controls and back: in and out of controls.
  for (int i = 0; i < moves; ++i) {
    const int x = (i * 3) % 480;
    view->mouseMove(x, 10);
  }
}

}  // namespace

int main() {
  installClassTables({objectClasses(), valueClasses(), uiClasses()});
  ClassRecord* windowClass = subclass("BenchWindow", "Window");
  ClassRecord* controlClass = subclass("BenchControl", "RectControl");
  for (const char* e : {"MouseEnter", "MouseExit"})
    addEventHandler(controlClass, stringFromText(e), 0, reinterpret_cast<void*>(onControlEvent));
  addEventHandler(controlClass, stringFromText("MouseMove"), 0, reinterpret_cast<void*>(onControlMove));
  TestWindow small = makeWindow(windowClass, controlClass, 20);
  TestWindow large = makeWindow(windowClass, controlClass, 2000);
  const int moves = 50000;
  const double ratio = bestRatio([] {}, [&] { moveAcross(large.view, moves); }, [&] { moveAcross(small.view, moves); }, 5);
  std::printf("mouse moves over 2,000 controls / over 20 controls: %.2f\n", ratio);
  for (TestWindow* t : {&small, &large}) {
    t->view->close();
    for (SubPane* p : t->panes) p->release();
    unlockObject(&t->w->header);
  }
  return 0;
}
