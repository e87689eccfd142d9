// Tests' windows: a visible window with a close box, of an image class of
// Window named for the test, at the given bounds and not yet opened.
#pragma once
#include "objects/builtins.h"
#include "objects/testclasses.h"
#include "ui/windowobjects.h"

namespace zv::test {

inline WindowObject* newTestWindow(const char* className, const char* title, Rect16 bounds) {
  ClassRecord* c = makeClass(className, builtinClass("Window"), int32_t(sizeof(WindowObject)));
  auto* w = reinterpret_cast<WindowObject*>(createObject(c));
  w->title = stringFromText(title);
  w->placement = -1;
  w->bounds = bounds;
  w->visible = 1;
  w->closeBox = 1;
  return w;
}

}  // namespace zv::test
