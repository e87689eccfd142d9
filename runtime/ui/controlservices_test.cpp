/*
 * Tests the control and form services against a RecordingNative that logs every redraw and
 * activation reaching the native layer as text and puts the cursor at (60, 45). Each test gets a
 * Window object with a Collection of controls and a RuntimeViewWindow whose native handle is the
 * text "window". addControl files RectControls in that collection, with or without a SubPane.
 * TearDown drops the focus, closes the view, releases the panes and the window, and requires the
 * live object count to match SetUp's, so each test must give back every reference it takes.
 */
#include "ui/controlservices.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Records what reaches the window system, and has the cursor at (60, 45)
// of every window.
class RecordingNative : public NativePanes {
 public:
  // A whole-pane redraw is logged as "all of" plus the handle's text.
  void invalidate(void* n) override { heard.push_back("all of " + name(n)); }
  // A partial redraw is logged as left,top,right,bottom, though Rect16 is built as {top, left,
  // bottom, right}: bounds {10, 20, 30, 80} print as 20,10,80,30.
  void invalidateRect(void* n, const Rect16& r) override {
    heard.push_back(name(n) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                    std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
  // The point is filled in for any handle, but a null handle reports failure, so a pane with no
  // native counterpart can be told apart.
  bool cursorPosition(void* n, int32_t& x, int32_t& y) override {
    x = 60, y = 45;
    return n != nullptr;
  }
  void activate(void* n) override { heard.push_back("activate " + name(n)); }
  // Native handles here are the character arrays below, so a handle reads back as its own text.
  static std::string name(void* n) { return n ? static_cast<const char*>(n) : "null"; }
  std::vector<std::string> heard;
};

// Writable arrays, so their addresses can serve as void* native handles that name() prints.
char windowHandle[] = "window", buttonHandle[] = "button";

class ControlServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class tables must be installed before builtinClass or createObject is used.
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    // The previous NativePanes is kept so TearDown can restore it.
    old = setNativePanes(&native);
    // Counted before the window is made, so the count covers everything this test creates.
    live = liveObjectCount();
    w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    // {top, left, bottom, right}: a window 400 wide and 300 high at the origin.
    view = new RuntimeViewWindow(w, {0, 0, 300, 400}, 0, false);
    view->native = windowHandle;
  }
  void TearDown() override {
    // The focus is dropped before the panes are released, so it names none of them.
    setFocus(nullptr);
    // The handle is a static array, not a real window, and is detached before the view closes.
    view->native = nullptr;
    if (w->view) w->view->close();
    // Gives back the reference each pane made by addControl or by a test got from new.
    for (SubPane* p : panes) p->release();
    // The window's creation reference; after it, the live count must be back to its starting
    // value.
    unlockObject(&w->header);
    EXPECT_EQ(liveObjectCount(), live);
    setNativePanes(old);
  }

  // The test's own reference to the new control is given up at the end, leaving it to the window's
  // collection; the returned pointer is usable while the window keeps that collection.
  ControlObject* addControl(const char* name, int32_t index, Rect16 r, bool withPane = true) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass("RectControl")));
    c->name = stringFromText(name);
    c->index = index;
    c->window = w;
    c->bounds = r;
    c->visible = c->enabled = 1;
    if (withPane) {
      // The pane gets the same rectangle as the control's bounds, in window coordinates.
      c->pane = new SubPane(view, 0, r);
      panes.push_back(c->pane);
    }
    STRING key = stringFromText(controlKey(name, index).c_str());
    collectionAdd(w->controls, &c->header, key);
    stringUnlock(key);
    unlockObject(&c->header);
    return c;
  }

  RecordingNative native;
  NativePanes* old = nullptr;
  int32_t live = 0;
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<SubPane*> panes;
};

// Keys join name and index with "$", and lookups ignore the case of the name. Fetch borrows the
// control, while the two Reference calls add a reference that the test gives back.
TEST_F(ControlServices, ControlsAreFoundByNameOrByNameAndIndex) {
  ControlObject* field = addControl("Field", kNoControlIndex, {0, 0, 10, 10}, false);
  ControlObject* second = addControl("Button", 2, {0, 0, 10, 10}, false);
  STRING fieldName = stringFromText("field"), button = stringFromText("Button"), none = stringFromText("Nothing");
  EXPECT_EQ(controlKey("Button", 2), "Button$2");
  EXPECT_EQ(controlKey("Button", -1), "Button$-1");

  const int32_t held = field->header.refCount;
  EXPECT_EQ(RuntimeControlFetch(w, fieldName), &field->header);  // name case ignored, no reference
  EXPECT_EQ(field->header.refCount, held);
  EXPECT_EQ(RuntimeControlReference(w, fieldName), &field->header);
  EXPECT_EQ(field->header.refCount, held + 1);
  unlockObject(&field->header);
  Object* got = RuntimeControlArrayItemReference(w, button, 2);
  EXPECT_EQ(got, &second->header);
  unlockObject(got);

  // The misses are a nil window, an unknown name, an index not stored, and an array's name looked
  // up without an index. Cases with index 0 are also tried with the name-only lookups.
  struct Miss {
    WindowObject* window;
    STRING name;
    int32_t index;
  } misses[] = {{nullptr, fieldName, 0}, {w, none, 0}, {w, button, 3}, {w, button, kNoControlIndex}};
  for (const Miss& m : misses) {
    EXPECT_EQ(RuntimeControlArrayItemReference(m.window, m.name, m.index), nullptr);
    if (m.index == 0) {
      EXPECT_EQ(RuntimeControlReference(m.window, m.name), nullptr);
      EXPECT_EQ(RuntimeControlFetch(m.window, m.name), nullptr);
    }
  }
  // A window whose controls collection was never made still answers nil.
  auto* bare = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  EXPECT_EQ(RuntimeControlFetch(bare, fieldName), nullptr);  // no control collection
  unlockObject(&bare->header);
  for (STRING s : {fieldName, button, none}) stringUnlock(s);
}

// Without a pane the setters only store into the object. With one, they also reach the pane, and
// hiding the pane that has the focus empties the focus.
TEST_F(ControlServices, VisibleAndEnabledAreStoredThenReachThePane) {
  ControlObject* bare = addControl("Bare", kNoControlIndex, {0, 0, 10, 10}, false);
  ControlVisibleSetter(bare, 0, 0);
  controlEnabledSetter(bare, 0, 0);
  EXPECT_EQ(controlVisibleGetter(bare, 0), 0);
  EXPECT_EQ(GetControlVisible(bare), 0);
  EXPECT_EQ(controlEnabledGetter(bare, 0), 0);

  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  setFocus(c->pane);
  SetControlVisible(c, 0);
  EXPECT_FALSE(c->pane->isVisible());
  EXPECT_EQ(c->visible, 0);
  EXPECT_EQ(focusPane(), nullptr);  // a hidden pane gives up the focus
  ControlVisibleSetter(c, 0, 1);
  EXPECT_TRUE(c->pane->isVisible());
  controlEnabledSetter(c, 0, 0);
  EXPECT_FALSE(c->pane->enabled);
  controlEnabledSetter(c, 0, 1);
  EXPECT_TRUE(c->pane->enabled);
  ControlVisibleSetter(nullptr, 0, 1);
  EXPECT_EQ(controlVisibleGetter(nullptr, 0), 0);
}

// Setting each flag to 7 stores 1 and leaves the other four flags at 0, so each setter writes only
// its own field. Bounds stay untouched.
TEST_F(ControlServices, LocksAndAutoDeactivateAreFlagsOfTheirOwn) {
  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  struct Case {
    void (*set)(ControlObject*, int32_t, uint8_t);
    uint8_t (*get)(ControlObject*, int32_t);
    uint8_t ControlObject::*field;
  } cases[] = {
      {controlLockLeftSetter, controlLockLeftGetter, &ControlObject::lockLeft},
      {controlLockTopSetter, controlLockTopGetter, &ControlObject::lockTop},
      {controlLockRightSetter, controlLockRightGetter, &ControlObject::lockRight},
      {controlLockBottomSetter, controlLockBottomGetter, &ControlObject::lockBottom},
      {controlAutoDeactivateSetter, controlAutoDeactivateGetter, &ControlObject::autoDeactivate},
  };
  for (const Case& k : cases) {
    k.set(c, 0, 7);  // any non-zero is True, stored as 1
    EXPECT_EQ(c->*k.field, 1);
    EXPECT_EQ(k.get(c, 0), 1);
    for (const Case& other : cases)
      if (other.field != k.field) {
        EXPECT_EQ(c->*other.field, 0);
      }
    k.set(c, 0, 0);
    EXPECT_EQ(k.get(c, 0), 0);
  }
  EXPECT_EQ(c->bounds, (Rect16{10, 20, 30, 80}));  // nothing moves until a resize
}

// Offsets are byte offsets into ControlObject. bounds + 2 is the second int16, which is left. The
// pane has a native handle of its own, so each setter redraws the pane's own rectangle: 80 - 20 =
// 60 wide and 30 - 10 = 20 high.
TEST_F(ControlServices, SettersAtAnOffsetStoreThenRedrawTheControl) {
  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  c->pane->native = buttonHandle;
  const int32_t tag = offsetof(ControlObject, tabPanelIndex);
  intInvalidateSetter(c, tag, 42);
  EXPECT_EQ(c->tabPanelIndex, 42);
  EXPECT_EQ(paneIntGetter(c, tag), 42);
  paneShortSetter(c, offsetof(ControlObject, bounds) + 2, 25);
  EXPECT_EQ(c->bounds.left, 25);
  EXPECT_EQ(paneShortGetter(c, offsetof(ControlObject, bounds) + 2), 25);
  boolInvalidateSetter(c, offsetof(ControlObject, lockTop), 5);
  EXPECT_EQ(c->lockTop, 1);
  EXPECT_EQ(paneBoolGetter(c, offsetof(ControlObject, lockTop)), 1);
  // The pane's own rectangle, in its own coordinates: 60 wide, 20 high.
  EXPECT_EQ(native.heard, (std::vector<std::string>(3, "button 0,0,60,20")));

  const int32_t help = offsetof(ControlObject, helpTag);
  STRING text = stringFromText("tip");
  stringInvalidateSetter(c, help, text);
  EXPECT_EQ(c->helpTag, text);
  STRING read = paneStringGetter(c, help);
  EXPECT_EQ(read, text);
  stringUnlock(read);
  paneStringSetter(c, help, nullptr);
  EXPECT_EQ(c->helpTag, nullptr);
  // The field gave back its reference when set to nil, so this releases the last one.
  stringUnlock(text);  // the last reference: the field gave its own back

  Object* cursor = createObject(builtinClass("Object"));
  const int32_t slot = offsetof(ControlObject, mouseCursor);
  objInvalidateSetter(c, slot, cursor);
  // Two references: the creation one and the field's.
  EXPECT_EQ(cursor->refCount, 2);
  Object* got = paneObjGetter(c, slot);
  EXPECT_EQ(got, cursor);
  unlockObject(got);
  paneObjSetter(c, slot, nullptr);
  EXPECT_EQ(cursor->refCount, 1);
  unlockObject(cursor);
  paneIntSetter(nullptr, tag, 1);  // nil: nothing, no redraw
  paneObjSetter(nullptr, slot, nullptr);
  // Three redraws from the first group plus four from the string and object setters; the nil calls
  // add none.
  EXPECT_EQ(native.heard.size(), 7u);
}

// This pane has no native handle, so its redraw is its bounds in the window. {10, 20, 30, 80}
// gives 20,10,80,30. The 10 by 4 rectangle at (5, 6) gives 25,16,35,20. A width of 0 gives
// nothing. formRefreshRect(1, 2, 3, 4) gives 1,2,4,6.
TEST_F(ControlServices, RefreshingAPaneWithoutAWindowOfItsOwnRedrawsItsPlaceInTheWindow) {
  ControlObject* c = addControl("Canvas", kNoControlIndex, {10, 20, 30, 80});
  RuntimeControlRefresh(c);
  RuntimeControlRefreshRect(c, 5, 6, 10, 4);
  RuntimeControlRefreshRect(c, 5, 6, 0, 4);  // empty: nothing
  formRefresh(w);
  formRefreshRect(w, 1, 2, 3, 4);
  formSetFocus(w);
  EXPECT_EQ(native.heard, (std::vector<std::string>{"window 20,10,80,30", "window 25,16,35,20", "all of window",
                                                    "window 1,2,4,6", "activate window"}));
}

// The window reads the native point (60, 45). Controls subtract their left and top: 60 - 20 = 40
// and 45 - 10 = 35. A control without a pane subtracts its bounds: 60 - 5 = 55.
TEST_F(ControlServices, MousePositionsAreTheWindowsAndTheControlsOwn) {
  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  EXPECT_EQ(windowMouseXGetter(w, 0), 60);
  EXPECT_EQ(windowMouseYGetter(w, 0), 45);
  EXPECT_EQ(controlMouseXGetter(c, 0), 40);
  EXPECT_EQ(controlMouseYGetter(c, 0), 35);
  ControlObject* bare = addControl("Bare", kNoControlIndex, {5, 5, 10, 10}, false);
  EXPECT_EQ(controlMouseXGetter(bare, 0), 55);  // through its window while it has no pane
  // A window with no view has no native handle, so it reads 0.
  auto* closed = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  EXPECT_EQ(windowMouseXGetter(closed, 0), 0);
  unlockObject(&closed->header);
}

// Focus requests for hidden, disabled and nil controls are ignored and leave the focus where it
// was. Only clearFocus empties it.
TEST_F(ControlServices, OnlyAVisibleEnabledControlTakesTheFocus) {
  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  ControlObject* hidden = addControl("Hidden", kNoControlIndex, {40, 20, 60, 80});
  ControlObject* disabled = addControl("Disabled", kNoControlIndex, {70, 20, 90, 80});
  ControlVisibleSetter(hidden, 0, 0);
  controlEnabledSetter(disabled, 0, 0);
  RuntimeSetFocus(c);
  EXPECT_EQ(focusPane(), c->pane);
  RuntimeSetFocus(hidden);
  RuntimeSetFocus(disabled);
  RuntimeSetFocus(nullptr);
  EXPECT_EQ(focusPane(), c->pane);
  clearFocus();
  EXPECT_EQ(focusPane(), nullptr);
}

// Each text setter stores the same string. The fields are cleared before the test lets go of it,
// so the live count balances.
TEST_F(ControlServices, TextsAndCursorsHoldTheirOwnReferences) {
  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  STRING text = stringFromText("help");
  controlHelpTagSetter(c, 0, text);
  controlBalloonHelpSetter(c, 0, text);
  controlDisabledBalloonHelpSetter(c, 0, text);
  windowBalloonHelpSetter(w, 0, text);
  EXPECT_EQ(c->helpTag, text);
  EXPECT_EQ(c->balloonHelp, text);
  EXPECT_EQ(c->disabledBalloonHelp, text);
  EXPECT_EQ(w->balloonHelp, text);
  for (STRING* field : {&c->helpTag, &c->balloonHelp, &c->disabledBalloonHelp}) stringAssign(*field, nullptr);
  stringAssign(w->balloonHelp, nullptr);
  stringUnlock(text);

  static Object* shown;
  // A lambda with no captures converts to a plain function pointer, hence the static rather than a
  // captured local.
  viewHooks().setControlCursor = [](Object* o) { shown = o; };
  Object* cursor = createObject(builtinClass("Object"));
  controlMouseCursorSetter(c, 0, cursor);
  // The control cursor is pushed to the hook only while mouseInside is set.
  EXPECT_EQ(shown, nullptr);  // the mouse is elsewhere: shown on the next enter
  c->mouseInside = 1;
  controlMouseCursorSetter(c, 0, cursor);
  EXPECT_EQ(shown, cursor);
  formMouseCursorSetter(w, 0, cursor);
  // References: creation, the control's field and the form's field.
  EXPECT_EQ(cursor->refCount, 3);
  controlMouseCursorSetter(c, 0, nullptr);
  formMouseCursorSetter(w, 0, nullptr);
  EXPECT_EQ(cursor->refCount, 1);
  unlockObject(cursor);
  viewHooks().setControlCursor = nullptr;
  // Reset so no later code sees the mouse inside this control.
  c->mouseInside = 0;
}

// Both handle getters give the pane's native handle. The window getter gives the view's handle.
TEST_F(ControlServices, PlugInsReadBoundsHandleAndWindow) {
  ControlObject* c = addControl("Button", kNoControlIndex, {10, 20, 30, 80});
  c->pane->native = buttonHandle;
  Rect16 r;
  PluginGetControlBounds(c, &r);
  EXPECT_EQ(r, (Rect16{10, 20, 30, 80}));
  EXPECT_EQ(GetControlHWND(c), buttonHandle);
  EXPECT_EQ(controlMacControlHandleGetter(c, 0), buttonHandle);
  EXPECT_EQ(getControlWindow(c), &w->header);
  EXPECT_EQ(windowWindowPtrGetter(w, 0), windowHandle);
  EXPECT_EQ(GetControlHWND(nullptr), nullptr);
}

// asked starts at 9, so each check proves mouseDown ran and stored a fresh answer.
TEST_F(ControlServices, AContextualClickIsTheRightButtonBeingRouted) {
  EXPECT_EQ(IsCMMClick(), 0);
  struct Asker : SubPane {
    using SubPane::SubPane;
    bool mouseDown(int32_t, int32_t, uint16_t) override {
      asked = IsCMMClick();
      return true;
    }
    uint8_t asked = 9;
  };
  auto* pane = new Asker(view, 0, {0, 0, 50, 50});
  panes.push_back(pane);
  view->rightMouseDown(5, 5, 0);
  EXPECT_EQ(pane->asked, 1);
  view->mouseDown(5, 5, 0);
  EXPECT_EQ(pane->asked, 0);
  // Ends the tracking begun by the accepted clicks before TearDown closes the view.
  endTracking();
}

}  // namespace
}  // namespace zv
