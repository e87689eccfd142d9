/*
 * Drives the Win32 windowing with real windows and class records. A non-MDI application's loop
 * requests quit only once its last window has closed. An edit field takes text through its
 * StringInterface method, called the way a string binder would call it.
 */
#include "startup/windowing.h"

#include <gtest/gtest.h>

#include "binding/interfaces.h"
#include "controls/editfield.h"
#include "controls/editservices.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "startup/eventloop.h"
#include "ui/uiclasses.h"
#include "startup/subsystems.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

TEST(Windowing, TheLoopEndsWhenTheLastWindowOfANonMdiApplicationCloses) {
  installClassTables({objectClasses(), valueClasses(), uiClasses()});
  installWindowing();
  std::vector<WindowObject*> windows;
  std::vector<HWND> handles;
  for (int i = 0; i < 2; ++i) {
    auto* w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    // The bounds shift by 50 for each index, so the two windows do not coincide.
    w->bounds = {100, int16_t(100 + 50 * i), 200, int16_t(300 + 50 * i)};
    w->placement = -1;
    w->visible = 1;
    RuntimeViewWindow* v = openWindow(w);
    ASSERT_NE(v, nullptr);
    windows.push_back(w);
    handles.push_back(static_cast<HWND>(v->native));
  }
  ASSERT_TRUE(eventLoopHooks().windowOpen());
  PostMessageA(handles[0], WM_CLOSE, 0, 0);
  // Passes are capped at 50, so a close that never arrives fails the check instead of hanging the
  // test.
  for (int pass = 0; pass < 50 && IsWindow(handles[0]); ++pass) eventLoopPass();
  EXPECT_FALSE(IsWindow(handles[0]));
  EXPECT_FALSE(quitRequested());  // one window is still open
  PostMessageA(handles[1], WM_CLOSE, 0, 0);
  for (int pass = 0; pass < 50 && !quitRequested(); ++pass) eventLoopPass();
  EXPECT_TRUE(quitRequested());
  EXPECT_FALSE(eventLoopHooks().windowOpen());
  for (WindowObject* w : windows) unlockObject(&w->header);
}

// A string binder reaches an edit field through the field's StringInterface.
TEST(Windowing, AnEditFieldTakesAStringThroughItsStringInterface) {
  installBuiltinClasses();
  installWindowing();
  Object* field = createObject(builtinClass("EditField"));
  void* setString = lookUpInterfaceMethod(field, Interface::StringInterface, "setString");
  ASSERT_NE(setString, nullptr);
  STRING text = stringFromText("bound");
  // The looked-up routine is untyped, so it is cast to the setString signature before the call.
  reinterpret_cast<void (*)(Object*, STRING)>(setString)(field, text);
  stringUnlock(text);
  // The text is read back through the property getter, which shows that the interface call reached
  // the field's own text.
  STRING back = editTextGetter(reinterpret_cast<EditFieldObject*>(field), 0);
  EXPECT_STREQ(stringCView(back), "bound");
  stringUnlock(back);
  unlockObject(field);
}

}  // namespace
}  // namespace zv
