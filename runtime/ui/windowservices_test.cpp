/*
 * Tests the window and control property services against a subclass of the built-in Window made
 * fresh for each test. The tests cover positions, back colour, visibility and title, and whether
 * stored values reach a native view. They also cover the list of open windows, closing from code,
 * and a control's pane. SetUp installs the class tables before any builtinClass lookup and records
 * the live object count. TearDown closes any view still open, drops the window's reference and
 * expects the count to be back, so every test must unlock what it locks.
 */
#include "ui/windowservices.h"

#include <gtest/gtest.h>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Counts calls to the Close handler; the test resets it just before the close it measures.
int closes;
// A CancelClose handler that refuses; the test expects a close from code to go ahead anyway.
extern "C" uint32_t refuseToClose(Object*) { return 1; }
extern "C" uint32_t countClose(Object*) {
  ++closes;
  return 0;
}

class WindowServices : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    // Baseline for the check in TearDown that every object made in the test was freed again.
    live = liveObjectCount();
    cls = newClassRecord();
    cls->name = stringFromText("Window2");
    cls->super = builtinClass("Window");
    cls->instanceSize = 120;
    w = reinterpret_cast<WindowObject*>(createObject(cls));
    // The getter expectations show the order top, left, bottom, right: Left reads 50, Top 100,
    // Width 450 - 50 = 400, Height 300 - 100 = 200.
    w->bounds = {100, 50, 300, 450};
  }
  void TearDown() override {
    // The view is closed before the test's own reference is dropped.
    if (w->view) w->view->close();
    unlockObject(&w->header);
    EXPECT_EQ(liveObjectCount(), live);
  }
  int32_t live = 0;
  ClassRecord* cls = nullptr;
  WindowObject* w = nullptr;
};

TEST_F(WindowServices, PositionFieldsReadAndMoveTheBounds) {
  struct Case {
    int32_t field, value;
    Rect16 after;
  } cases[] = {
      {kPosLeft, 70, {100, 70, 300, 470}},   // moves, keeps the width
      {kPosTop, 10, {10, 70, 210, 470}},
      {kPosWidth, 100, {10, 70, 210, 170}},  // moves the right edge
      {kPosHeight, 40, {10, 70, 50, 170}},
  };
  // Each field is read out of the same bounds record.
  EXPECT_EQ(windowPosGetter(w, kPosLeft), 50);
  EXPECT_EQ(windowPosGetter(w, kPosTop), 100);
  EXPECT_EQ(windowPosGetter(w, kPosWidth), 400);
  EXPECT_EQ(windowPosGetter(w, kPosHeight), 200);
  // The cases run in sequence. Left 70 shifts the right edge from 450 to 470, keeping the width
  // 400. Top 10 moves the bottom from 300 to 210. Width 100 sets right = 70 + 100 = 170. Height 40
  // sets bottom = 10 + 40 = 50.
  for (const Case& c : cases) {
    windowPosSetter(w, c.field, c.value);
    EXPECT_EQ(w->bounds, c.after) << c.field;
    EXPECT_EQ(windowPosGetter(w, c.field), c.value);
  }
  // A nil window reads as 0.
  EXPECT_EQ(windowPosGetter(nullptr, kPosLeft), 0);
  windowPosSetter(nullptr, kPosLeft, 5);  // nil: nothing happens
}

TEST_F(WindowServices, StoredBeforeTheViewAppliedOnceItExists) {
  windowBackColorSetter(w, 0, 0x123456);
  windowHasBackColorSetter(w, 0, 1);
  EXPECT_EQ(windowBackColorGetter(w, 0), 0x123456);
  // The colour values were stored before this view existed.
  RuntimeViewWindow* view = new RuntimeViewWindow(w, w->bounds, 0, false);
  EXPECT_FALSE(view->hasBackColor());  // building applies stored values; the services only while it lives
  windowHasBackColorSetter(w, 0, 1);
  EXPECT_TRUE(view->hasBackColor());
  // The view's colour has the red and blue bytes swapped: 0x123456 becomes 0x563412, and 0xFF
  // becomes 0xFF0000.
  EXPECT_EQ(view->backColorRef(), 0x563412u);
  windowBackColorSetter(w, 0, 0xFF);
  EXPECT_EQ(view->backColorRef(), 0xFF0000u);
  windowHasBackColorSetter(w, 0, 0);
  EXPECT_FALSE(view->hasBackColor());
  WindowVisibleSetter(w, 0, 0);
  EXPECT_FALSE(view->visible);
  EXPECT_EQ(WindowVisibleGetter(w, 0), 0);

  STRING title = stringFromText("Hello");
  windowTitleSetter(w, 0, title);
  // The setter leaves the caller's reference to the caller, which drops it here; the getter hands
  // back a reference the caller must unlock.
  stringUnlock(title);
  STRING got = windowTitleGetter(w, 0);
  EXPECT_STREQ(stringCView(got), "Hello");
  stringUnlock(got);
}

TEST_F(WindowServices, WindowsAreCountedNewestFirstAndClosingFromCodeAsksNothing) {
  // The handlers are added to the subclass, so both windows have them.
  addEventHandler(cls, stringFromText("CancelClose"), 0, reinterpret_cast<void*>(refuseToClose));
  addEventHandler(cls, stringFromText("Close"), 0, reinterpret_cast<void*>(countClose));
  auto* other = reinterpret_cast<WindowObject*>(createObject(cls));
  new RuntimeViewWindow(w, w->bounds, 0, false);
  new RuntimeViewWindow(other, other->bounds, 0, false);
  EXPECT_EQ(getWindowCount(), 2);
  Object* first = getWindow(0);
  EXPECT_EQ(first, &other->header);
  unlockObject(first);
  Object* second = getWindow(1);
  EXPECT_EQ(second, &w->header);
  unlockObject(second);
  // Indexes outside 0 .. count - 1 give null, with no reference to drop.
  EXPECT_EQ(getWindow(2), nullptr);
  EXPECT_EQ(getWindow(-1), nullptr);
  closes = 0;
  // Despite refuseToClose, the close goes through and calls Close once.
  RuntimeCloseWindow(other);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(other->view, nullptr);
  EXPECT_EQ(getWindowCount(), 1);
  RuntimeCloseWindow(other);  // closed already: nothing
  EXPECT_EQ(closes, 1);
  // Only `other` is unlocked here; w and its view are left to TearDown.
  unlockObject(&other->header);
}

TEST_F(WindowServices, AControlsPositionMovesItsPane) {
  auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass("RectControl")));
  // A newly created control starts with no index.
  EXPECT_EQ(c->index, kNoControlIndex);
  c->window = w;
  c->bounds = {10, 20, 30, 120};
  // The pane starts with the control's bounds {10, 20, 30, 120}. Setting Left to 40 shifts the
  // right edge to 140, so the width stays 100.
  SubPane* pane = new SubPane(nullptr, 0, c->bounds);
  c->pane = pane;
  ctlPosSetter(c, kPosLeft, 40);
  EXPECT_EQ(pane->rect, (Rect16{10, 40, 30, 140}));
  EXPECT_EQ(ctlPosGetter(c, kPosWidth), 100);
  // The owner comes back locked and is unlocked after the comparison.
  Object* owner = controlWindowGetter(c, 0);
  EXPECT_EQ(owner, &w->header);
  unlockObject(owner);
  // Both the pane and the control are released here, because TearDown checks only the object
  // count.
  pane->release();
  unlockObject(&c->header);
}

}  // namespace
}  // namespace zv
