/*
 * Drives RuntimeViewWindow with a Window1 subclass and a Button1 control subclass made fresh for
 * each test. Every handler installed with HANDLE appends a tagged line to `heard`, and the tests
 * compare that log with the order in which events should arrive. The fixture builds the window,
 * its Controls collection and a view; TearDown closes any view still open, releases the test's
 * panes and checks that the live object count is back where SetUp found it. `answer` sets what
 * Boolean, point and key handlers return, which decides whether the view treats an event as
 * handled.
 */
#include "ui/runtimeview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/builtins.h"
#include "objects/eventtrace.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Log of every handler call, cleared in SetUp; tests compare it whole, so order matters.
std::vector<std::string> heard;
bool answer;  // what Boolean handlers return

// Tag for a log line: a control's name, otherwise the window's title; objectIsa decides which
// object layout is read.
std::string who(Object* o) {
  STRING name = objectIsa(o, builtinClass("Control")) ? reinterpret_cast<ControlObject*>(o)->name
                                                       : reinterpret_cast<WindowObject*>(o)->title;
  return stringCView(name);
}

extern "C" {
// Handlers for events without arguments log "<who> event" and return 0.
uint32_t onEvent(Object* o) {
  heard.push_back(who(o) + " event");
  return 0;
}
// Used for CancelClose: logs "asked" and returns `answer`, so a test chooses whether the window
// refuses to close.
uint32_t onBoolean(Object* o) {
  heard.push_back(who(o) + " asked");
  return answer;
}
// Logs the point, e.g. a MouseDown at 5,6 gives "Main 5,6"; returning true from MouseDown makes
// the view take the capture.
uint32_t onPoint(Object* o, int32_t x, int32_t y) {
  heard.push_back(who(o) + " " + std::to_string(x) + "," + std::to_string(y));
  return answer;
}
// Logs the one-character key string, so Shift is seen as "A" against "a".
uint32_t onKey(Object* o, STRING key) {
  heard.push_back(who(o) + " key " + stringCView(key));
  return answer;
}
}

// The handlers a test class carries: each event writes what it heard,
// tagged with the event's name.
#define HANDLE(cls, event, routine) addEventHandler(cls, stringFromText(event), 0, reinterpret_cast<void*>(routine))

// A new class under a builtin one, with the super's instance size so createObject lays it out the
// same; HANDLE adds events only to this class.
ClassRecord* subclass(const char* name, const char* super) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(name);
  c->super = builtinClass(super);
  c->instanceSize = c->super->instanceSize;
  return c;
}

class Views : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    heard.clear();
    answer = false;
    // Snapshot taken before anything is made, so TearDown can check that every object made by the
    // test was freed.
    live = liveObjectCount();
    windowClass = subclass("Window1", "Window");
    controlClass = subclass("Button1", "RectControl");
    w = reinterpret_cast<WindowObject*>(createObject(windowClass));
    w->title = stringFromText("Main");
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    view = new RuntimeViewWindow(w, {100, 100, 400, 500}, 0, false);
  }
  void TearDown() override {
    // Focus and tracking are reset before the close so no pane is left focused or tracked into the
    // next test.
    setFocus(nullptr);
    endTracking();
    // A test that closed the view leaves w->view null, so close runs at most once.
    if (w->view) w->view->close();
    for (SubPane* p : panes) p->release();
    // Drops the reference createObject left; with the view's reference already gone, w should be
    // freed and the count should match.
    unlockObject(&w->header);
    EXPECT_EQ(liveObjectCount(), live);
  }

  // Makes a control of the test class whose pane sits at r in the view, and adds it to the
  // window's collection under its name; after unlockObject the collection keeps it alive.
  ControlObject* addControl(const char* name, Rect16 r) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(controlClass));
    c->name = stringFromText(name);
    // With no index the trace names the control by name alone, as
    // TheTraceNamesClassObjectEventAndArguments checks.
    c->index = kNoControlIndex;
    c->window = w;
    c->bounds = r;
    c->pane = new SubPane(view, 0, r);
    panes.push_back(c->pane);
    collectionAdd(w->controls, &c->header, c->name);
    unlockObject(&c->header);
    return c;
  }

  int32_t live = 0;
  ClassRecord* windowClass = nullptr;
  ClassRecord* controlClass = nullptr;
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<SubPane*> panes;
};

// The window count is 2: the reference from createObject plus the one the view holds.
TEST_F(Views, AViewHoldsItsWindowAndIsListed) {
  EXPECT_EQ(w->view, view);
  EXPECT_EQ(w->header.refCount, 2);
  EXPECT_EQ(firstView(), view);
  EXPECT_EQ(w->bounds, (Rect16{100, 100, 400, 500}));
  EXPECT_EQ(view->findNamedAttribute("RuntimeViewWindow"), 1);
}

// A MouseDown answered false leaves the capture unset, while true makes the view the capture pane.
TEST_F(Views, MouseDownFalseTracksNothingAndTrueTakesTheCapture) {
  HANDLE(windowClass, "MouseDown", onPoint);
  EXPECT_FALSE(view->mouseDown(5, 6, 0));
  EXPECT_EQ(capturePane(), nullptr);  // so no MouseDrag or MouseUp follows
  answer = true;
  EXPECT_TRUE(view->mouseDown(7, 8, 0));
  EXPECT_EQ(capturePane(), view);
  EXPECT_EQ(heard, (std::vector<std::string>{"Main 5,6", "Main 7,8"}));
}

// A pane that takes a press, as a push button does when it replays it.
class PressedPane : public SubPane {
 public:
  using SubPane::SubPane;
  // Always takes the press and logs whether a right-button press is being routed at that moment.
  bool mouseDown(int32_t, int32_t, uint16_t) override {
    heard.push_back(std::string("button pressed") + (routingRightButton() ? " (right)" : ""));
    return true;
  }
};

// When a child pane takes the press, the window's MouseDown is never raised and no capture stays;
// routingRightButton is true only during the right press.
TEST_F(Views, APressAControlTakesRaisesNoWindowMouseDown) {
  HANDLE(windowClass, "MouseDown", onPoint);
  SubPane* button = new PressedPane(view, 0, {10, 10, 30, 80});
  panes.push_back(button);
  EXPECT_TRUE(view->mouseDown(20, 20, 0));
  EXPECT_TRUE(view->rightMouseDown(20, 20, 0));
  EXPECT_FALSE(routingRightButton());
  EXPECT_EQ(heard, (std::vector<std::string>{"button pressed", "button pressed (right)"}));
  EXPECT_EQ(capturePane(), nullptr);
}

// Rect16 reads {top, left, bottom, right}, so A covers x 10 to 100 at y 20. Per move, in
// collection order, each control gets its enter then its MouseMove, and the window's MouseMove
// comes last; exits come before enters, as at 30,20 where B leaves before A re-enters.
TEST_F(Views, EveryExitIsRaisedBeforeAnyEnter) {
  HANDLE(controlClass, "MouseEnter", +[](Object* o) -> uint32_t { heard.push_back(who(o) + " enter"); return 0; });
  HANDLE(controlClass, "MouseExit", +[](Object* o) -> uint32_t { heard.push_back(who(o) + " exit"); return 0; });
  HANDLE(controlClass, "MouseMove", onPoint);
  HANDLE(windowClass, "MouseMove", onPoint);
  ControlObject* a = addControl("A", {10, 10, 50, 100});
  ControlObject* b = addControl("B", {10, 60, 50, 150});  // overlaps A from x 60 to 100
  view->mouseMove(20, 20);
  view->mouseMove(80, 20);  // into the overlap
  view->mouseMove(120, 20); // out of A only
  view->mouseMove(30, 20);  // from B back into A: B's exit first
  EXPECT_EQ(heard, (std::vector<std::string>{"A enter", "A 20,20", "Main 20,20",                          //
                                             "A 80,20", "B enter", "B 80,20", "Main 80,20",               //
                                             "A exit", "B 120,20", "Main 120,20",                         //
                                             "B exit", "A enter", "A 30,20", "Main 30,20"}));
  EXPECT_TRUE(a->mouseInside);
  EXPECT_FALSE(b->mouseInside);
  heard.clear();
  a->pane->setVisible(false);  // a hidden control is left
  view->mouseMove(31, 20);
  // Hidden A is left and gets no MouseMove; only the window hears the move.
  EXPECT_EQ(heard, (std::vector<std::string>{"A exit", "Main 31,20"}));
  a->pane->setVisible(true);
  view->mouseMove(32, 20);
  // The move at 32,20 re-entered the shown A; that log is dropped so only mouseExit's events are
  // compared.
  heard.clear();
  HANDLE(windowClass, "MouseExit", onEvent);
  // Leaving the window leaves every control inside first, then raises the window's MouseExit.
  view->mouseExit();
  EXPECT_EQ(heard, (std::vector<std::string>{"A exit", "Main event"}));
  EXPECT_FALSE(a->mouseInside);
}

// The grid is built lazily on the first move; later moves must still see a control moved under the
// mouse, one added there, one moved away and one removed.
TEST_F(Views, TrackingFollowsControlsThatMoveArriveOrLeave) {
  HANDLE(controlClass, "MouseEnter", +[](Object* o) -> uint32_t { heard.push_back(who(o) + " enter"); return 0; });
  HANDLE(controlClass, "MouseExit", +[](Object* o) -> uint32_t { heard.push_back(who(o) + " exit"); return 0; });
  ControlObject* a = addControl("A", {10, 10, 50, 100});
  view->mouseMove(300, 300);  // the index is made here, far from A
  a->pane->setBounds({280, 280, 320, 320}, false);
  view->mouseMove(300, 301);
  addControl("B", {290, 290, 400, 400});
  view->mouseMove(300, 302);
  a->pane->setBounds({0, 0, 10, 10}, false);
  view->mouseMove(300, 303);
  // Collection index 2 is B, the second control added; its removal gives no exit in the log below.
  collectionIdxRemove(w->controls, 2);  // B goes while the mouse is inside it
  view->mouseMove(300, 304);
  EXPECT_EQ(heard, (std::vector<std::string>{"A enter", "B enter", "A exit"}));
  addControl("C", {1000, 1000, 1100, 1100});  // beyond every cell made so far
  view->mouseMove(1050, 1050);
  EXPECT_EQ(heard.back(), "C enter");
}

// With {top, left, bottom, right} and 30 more width, 50 more height: left and right locks stretch
// S's right 90 to 120, a right lock alone shifts M by 30, left and top locks keep T still, top and
// bottom locks grow D's bottom 120 to 170.
TEST_F(Views, ResizingCarriesLockedControlsAndRaisesResized) {
  HANDLE(windowClass, "Resized", onEvent);
  ControlObject* stretch = addControl("S", {10, 10, 30, 90});
  stretch->lockLeft = stretch->lockRight = 1;
  ControlObject* move = addControl("M", {40, 10, 60, 90});
  move->lockRight = 1;
  ControlObject* still = addControl("T", {70, 10, 90, 90});
  still->lockLeft = still->lockTop = 1;
  ControlObject* down = addControl("D", {100, 10, 120, 90});
  down->lockBottom = down->lockTop = 1;
  view->resized({100, 100, 450, 530});  // 30 wider, 50 higher
  EXPECT_EQ(stretch->bounds, (Rect16{10, 10, 30, 120}));
  EXPECT_EQ(stretch->pane->rect, stretch->bounds);
  EXPECT_EQ(move->bounds, (Rect16{40, 40, 60, 120}));
  EXPECT_EQ(still->bounds, (Rect16{70, 10, 90, 90}));
  EXPECT_EQ(down->bounds, (Rect16{100, 10, 170, 90}));
  EXPECT_EQ(w->lastBounds, (Rect16{100, 100, 450, 530}));
  EXPECT_EQ(heard, (std::vector<std::string>{"Main event"}));
  // The change is measured from the last bounds: the same size again moves nothing.
  view->resized({0, 0, 350, 430});
  EXPECT_EQ(move->bounds, (Rect16{40, 40, 60, 120}));
}

// Limits not set on the window read as zero, as minHeight shows.
TEST_F(Views, SizeLimitsComeFromTheWindow) {
  w->minWidth = 100, w->maxHeight = 300;
  const SizeLimits l = view->sizeLimits();
  EXPECT_EQ(l.minWidth, 100);
  EXPECT_EQ(l.minHeight, 0);
  EXPECT_EQ(l.maxHeight, 300);
}

// CancelClose answered true makes closeRequest false and keeps the view; answered false, Close
// follows and w->view is cleared.
TEST_F(Views, CancelCloseTrueKeepsTheWindowAndRaisesNoClose) {
  HANDLE(windowClass, "CancelClose", onBoolean);
  HANDLE(windowClass, "Close", onEvent);
  answer = true;
  EXPECT_FALSE(view->closeRequest());
  EXPECT_EQ(w->view, view);
  EXPECT_EQ(heard, (std::vector<std::string>{"Main asked"}));
  answer = false;
  EXPECT_TRUE(view->closeRequest());
  EXPECT_EQ(w->view, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"Main asked", "Main asked", "Main event"}));
}

// Close goes to each control in collection order, then to the window; focus is cleared, the
// collection emptied, the view unlisted and its reference on w dropped.
TEST_F(Views, ClosingRaisesTheControlsCloseThenTheWindowsAndReleasesEverything) {
  HANDLE(windowClass, "Close", onEvent);
  HANDLE(controlClass, "Close", onEvent);
  HANDLE(windowClass, "MouseMove", onPoint);
  ControlObject* a = addControl("A", {10, 10, 50, 100});
  addControl("B", {60, 10, 90, 100});
  setFocus(a->pane);
  const int32_t before = liveObjectCount();
  view->close();
  EXPECT_EQ(heard, (std::vector<std::string>{"A event", "B event", "Main event"}));
  EXPECT_EQ(focusPane(), nullptr);
  EXPECT_EQ(collectionCount(w->controls), 0);
  EXPECT_EQ(liveObjectCount(), before - 2);  // the controls went with the collection
  EXPECT_EQ(w->view, nullptr);
  EXPECT_EQ(w->header.refCount, 1);
  EXPECT_EQ(firstView(), nullptr);
  // The view's child panes are detached from it on close.
  EXPECT_EQ(panes[0]->parent, nullptr);
}

// No handler, or a handler answering false, leaves the key unhandled; modifier 0x0200 is
// kModShift, turning "a" into "A".
TEST_F(Views, TheKeyEventHearsOneCharacterAndItsAnswerEndsTheKey) {
  EXPECT_FALSE(view->keyDown('A', 0, 0));  // no handler: not handled
  HANDLE(windowClass, "KeyDown", onKey);
  EXPECT_FALSE(view->keyDown('A', 0, 0));
  answer = true;
  EXPECT_TRUE(view->keyDown('A', 0, 0x0200));
  EXPECT_EQ(heard, (std::vector<std::string>{"Main key a", "Main key A"}));
  struct Case {
    uint32_t vk;
    char ch;
  } cases[] = {{13, 13}, {27, 27}, {37, 28}, {39, 29}, {38, 30}, {40, 31}, {46, 127}, {'7', '7'}, {9, 9}};
  for (const Case& c : cases) EXPECT_EQ(keyCharacter(c.vk, false), c.ch) << c.vk;
}

// Activate is raised before the view takes focus; Deactivate after focus is given up, so both
// handlers see no focus.
TEST_F(Views, ActivationRaisesActivateThenFocusesAndDeactivationTheReverse) {
  HANDLE(windowClass, "Activate", +[](Object*) -> uint32_t { heard.push_back(focusPane() ? "focused" : "unfocused"); return 0; });
  HANDLE(windowClass, "Deactivate", +[](Object*) -> uint32_t { heard.push_back(focusPane() ? "focused" : "unfocused"); return 0; });
  view->activate();
  EXPECT_EQ(focusPane(), view);
  view->deactivate();
  EXPECT_EQ(heard, (std::vector<std::string>{"unfocused", "unfocused"}));
}

// Trace lines read: event, the class name, the quoted title or name with "(index)" when indexed,
// then the event with its arguments.
TEST_F(Views, TheTraceNamesClassObjectEventAndArguments) {
  installUiTraceNames();
  ControlObject* a = addControl("OKButton", {0, 0, 10, 10});
  EXPECT_EQ(eventTraceLine(&w->header, events::Window_MouseDown, "10, 20"), "event Window1 \"Main\" MouseDown(10, 20)");
  EXPECT_EQ(eventTraceLine(&a->header, events::Control_Close, ""), "event Button1 \"OKButton\" Close()");
  a->index = 3;
  EXPECT_EQ(eventTraceLine(&a->header, events::RectControl_MouseEnter, ""), "event Button1 \"OKButton(3)\" MouseEnter()");
  HANDLE(windowClass, "MouseUp", onPoint);
  HANDLE(windowClass, "MouseDrag", onPoint);
  setEventTrace(true);
  ::testing::internal::CaptureStderr();
  view->mouseDrag(3, 4);
  view->mouseUp(5, 6);
  // mouseEnter has no handler here, so it reaches no handler and leaves no trace line.
  view->mouseEnter();  // no handler: nothing reaches the image, nothing is traced
  const std::string out = ::testing::internal::GetCapturedStderr();
  setEventTrace(false);
  EXPECT_EQ(out, "event Window1 \"Main\" MouseDrag(3, 4)\nevent Window1 \"Main\" MouseUp(5, 6)\n");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Logs whether the dropped item is nil.
extern "C" uint32_t onDrop(Object* o, Object* item) {
  heard.push_back(who(o) + (item ? " dropped on" : " dropped nil"));
  return 0;
}

// Line numbers passed to the assertion hook, collected across the failing drop.
std::vector<int> bridgeReports;

// The bridge takes a reference on its control; the inner pane is hit only within both its own
// rectangle and the canvas, so childAt finds it at 60,60 but not at 120,120.
TEST_F(Views, AControlsBridgeRaisesItsDropAndKeepsItsHitsInsideItsCanvas) {
  HANDLE(controlClass, "DropObject", onDrop);
  ControlObject* canvas = addControl("Canvas1", {0, 0, 100, 100});
  ControlObject* inner = addControl("Inner", {50, 50, 150, 150});
  inner->canvas = &canvas->header;
  const int32_t held = inner->header.refCount;
  inner->pane->layoutHook = new ControlEventBridge(inner);
  EXPECT_EQ(inner->header.refCount, held + 1);
  EXPECT_TRUE(inner->pane->hits(60, 60));
  EXPECT_FALSE(inner->pane->hits(120, 120));  // its own rectangle, but outside the canvas
  EXPECT_EQ(view->childAt(60, 60), inner->pane);
  EXPECT_EQ(view->childAt(120, 120), nullptr);

  Object* item = createObject(builtinClass("Object"));
  inner->pane->dropObject(item);
  EXPECT_EQ(heard, (std::vector<std::string>{"Inner dropped on"}));

  // A bridge reached through another control's pane raises nothing.
  heard.clear();
  // The temporary hook records the line of each failed internal check; kBridgeOnOtherControl
  // reports 1363.
  AssertionHook old = setAssertionHook([](int, int, const char*, int line) { bridgeReports.push_back(line); });
  // A bridge for inner placed on the canvas's pane: the drop there fails the check and raises no
  // DropObject.
  canvas->pane->layoutHook = new ControlEventBridge(inner);
  canvas->pane->dropObject(item);
  setAssertionHook(old);
  EXPECT_EQ(bridgeReports, (std::vector<int>{1363}));
  EXPECT_TRUE(heard.empty());
  unlockObject(item);
}

}  // namespace
}  // namespace zv
