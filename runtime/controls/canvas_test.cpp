/*
 * Tests the portable canvas helpers against the real class tables, with a recording NativePanes in
 * place of the window system. The fixture builds a window with a controls collection. add() gives
 * each control a bare SubPane whose native handle is a small number, so each recorded move shows
 * which control went where. TearDown clears the controls' pane fields before releasing the panes
 * itself, then restores the previous NativePanes.
 */
#include "controls/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controlclasses.h"
#include "graphics/graphicsclasses.h"
#include "graphics/picture.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/pane.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

class MovesSeen : public NativePanes {
 public:
  // Records "id left,top", with " redraw" added when redrawing was asked for, so tests compare
  // plain strings.
  void setBounds(void* native, const Rect16& r, bool redraw) override {
    seen.push_back(std::to_string(reinterpret_cast<intptr_t>(native)) + " " + std::to_string(r.left) + "," +
                   std::to_string(r.top) + (redraw ? " redraw" : ""));
  }
  std::vector<std::string> seen;
};

class Canvases : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    // The previous NativePanes is kept so TearDown can put it back.
    previous = setNativePanes(&native);
    w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  }
  void TearDown() override {
    // The panes are the test's, not the controls'.
    for (ControlObject* c : controls) c->pane = nullptr;
    for (SubPane* p : panes) p->release();
    unlockObject(&w->header);
    setNativePanes(previous);
  }
  ControlObject* add(const char* cls, Rect16 bounds, Object* canvas, intptr_t nativeId) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass(cls)));
    c->bounds = bounds;
    c->canvas = canvas;
    c->window = w;
    c->pane = new SubPane(nullptr, 0, bounds);
    c->pane->native = reinterpret_cast<void*>(nativeId);
    panes.push_back(c->pane);
    controls.push_back(c);
    STRING name = stringFromText(std::to_string(nativeId).c_str());
    // The control is keyed by its id's text. Dropping the creation reference at the end leaves the
    // window's collection holding it.
    collectionAdd(w->controls, &c->header, name);
    stringUnlock(name);
    unlockObject(&c->header);
    return c;
  }
  MovesSeen native;
  NativePanes* previous = nullptr;
  WindowObject* w = nullptr;
  std::vector<SubPane*> panes;
  std::vector<ControlObject*> controls;  // held by the window
};

TEST_F(Canvases, BackdropsDrawOnlyWhatFits) {
  const Rect16 canvas{10, 20, 60, 120};  // 100 wide, 50 high
  struct Case {
    int32_t w, h;
    Rect16 expected;
  } cases[] = {
      {30, 20, {10, 20, 30, 50}},
      {500, 400, {10, 20, 60, 120}},
      {500, 20, {10, 20, 30, 120}},
      {0, -3, {10, 20, 10, 20}},
  };
  // Example: the 500x20 case keeps height 20 and clamps the width to 100, giving bottom 30 and
  // right 120.
  for (const Case& c : cases) EXPECT_EQ(backdropArea(canvas, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST_F(Canvases, ScrollingMovesOnlyTheControlsInsideWithoutRedrawing) {
  ControlObject* outer = add("Canvas", {0, 0, 100, 100}, nullptr, 1);
  add("PushButton", {10, 10, 30, 50}, &outer->header, 2);
  ControlObject* inner = add("Canvas", {40, 40, 90, 90}, &outer->header, 3);
  add("CheckBox", {50, 50, 60, 80}, &inner->header, 4);
  add("PushButton", {200, 200, 220, 240}, nullptr, 5);
  // Controls 2 and 3 sit directly in outer, and 4 sits in it through inner; 5 and outer itself
  // stay put. The check box at left 50, top 50 moves to 55,47.
  moveEnclosedControls(w, &outer->header, 5, -3);
  EXPECT_EQ(native.seen, (std::vector<std::string>{"2 15,7", "3 45,37", "4 55,47"}));
  native.seen.clear();
  // A zero offset records nothing, so only the -1 move appears, taking the check box from 55 to
  // 54.
  moveEnclosedControls(w, &inner->header, 0, 0);
  moveEnclosedControls(w, &inner->header, -1, 0);
  EXPECT_EQ(native.seen, (std::vector<std::string>{"4 54,47"}));
}

TEST_F(Canvases, EnclosingChainsEndEvenWhenTheyLoop) {
  ControlObject* a = add("Canvas", {0, 0, 10, 10}, nullptr, 1);
  ControlObject* b = add("Canvas", {0, 0, 10, 10}, &a->header, 2);
  ControlObject* stray = add("Canvas", {0, 0, 10, 10}, nullptr, 3);
  a->canvas = &b->header;  // a broken image's loop
  // b's own canvas field is a, so the answer comes at once.
  EXPECT_TRUE(enclosedBy(b, &a->header));
  // The a→b→a loop never reaches stray; the walk ends at its 64-step bound and answers false.
  EXPECT_FALSE(enclosedBy(a, &stray->header));
  // The loop is undone so teardown sees ordinary chains.
  a->canvas = nullptr;
}

TEST_F(Canvases, BackdropIsHeldUntilReplacedOrTheCanvasGoes) {
  auto* c = reinterpret_cast<CanvasObject*>(createObject(builtinClass("Canvas")));
  PictureObject* p = newPicture(4, 4, 32);
  canvasBackdropSetter(c, 0, &p->header);
  // Two references: the creator's and the canvas's lock.
  EXPECT_EQ(p->header.refCount, 2);
  canvasBackdropSetter(c, 0, &p->header);
  EXPECT_EQ(p->header.refCount, 2);
  unlockObject(&c->control.header);
  // Destroying the canvas runs destroyCanvas, which drops its lock.
  EXPECT_EQ(p->header.refCount, 1);
  unlockObject(&p->header);
}

}  // namespace
}  // namespace zv
