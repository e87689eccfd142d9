/*
 * Tests window construction end to end against a small in-memory image of eight classes: Main is a
 * Window subclass, Button a RectControl subclass whose Open and CreatePane handlers log to heard,
 * and Binder logs its bind calls. The fixture swaps the assertion hook, openView and the
 * full-screen hook for recorders, turns each descriptor into bytes and feeds them to
 * RuntimeCreateWindow. TearDown restores the hooks and checks that no objects were left alive.
 * Each test then compares heard, reports and opened with the expected order and values.
 */
#include "controls/windowconstruct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "binding/bindingclasses.h"
#include "binding/interfaces.h"
#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "graphics/graphicsclasses.h"
#include "objects/classlist.h"
#include "objects/imagedata.h"
#include "objects/objectclasses.h"
#include "objects/testimage.h"
#include "plugins/declaration.h"
#include "system/systemclasses.h"
#include "ui/controlservices.h"
#include "ui/geometry.h"
#include "ui/uiclasses.h"
#include "ui/windowservices.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

using test::Data;
using test::blocks;

// The image's class numbers in the fixture's class list.
enum : int32_t { kWindow, kRectControl, kCanvas, kPushButton, kCollection, kMain, kButton, kBinder, kClassCount };

// An ordered log of handler calls; tests compare it whole to check event order.
std::vector<std::string> heard;
// "file:line" for each failed assertion, gathered through capture.
std::vector<std::string> reports;
// When set, probeSetter logs whether this slot already held the window.
Object** watchedSlot;
struct Opened {
  int32_t kind, placement;
};
// The kind and placement of every openView call, refused ones included.
std::vector<Opened> opened;
// Makes fakeView refuse, so createWindow must give nil.
bool refuseViews;
std::vector<SubPane*> madePanes;  // the controls' references, given back after the window closes

void capture(int, int, const char* file, int line) { reports.push_back(std::string(file) + ":" + std::to_string(line)); }

// A control logs as its Name; anything else logs as "window".
std::string who(Object* o) {
  if (objectIsa(o, builtinClass("Control"))) return stringCView(reinterpret_cast<ControlObject*>(o)->name);
  return "window";
}

extern "C" {
uint32_t onOpen(Object* o) {
  heard.push_back("Open " + who(o));
  return 0;
}
// A control of the fixture's own class makes a pane of its own, as a built
// control's CreatePane does.
uint32_t onCreatePane(Object* o) {
  auto* c = reinterpret_cast<ControlObject*>(o);
  heard.push_back("CreatePane " + who(o));
  // The pane takes the control's bounds, which a later test reads back from the pane's rect.
  c->pane = new SubPane(c->window->view, 0, c->bounds);
  madePanes.push_back(c->pane);
  return 0;
}
uint32_t onBind(Object*, Object* source, Object* target) {
  heard.push_back("bind " + who(source) + " " + who(target));
  return 0;
}
// The window class's own "Title" property: found before Window's.
void probeSetter(Object*, int32_t, STRING text) {
  // Logs the text and whether the slot was already filled, showing that the slot is set before the
  // first property.
  heard.push_back(std::string("probe ") + stringCView(text) + (watchedSlot && *watchedSlot ? " slot set" : " no slot"));
}
}

void fullScreen(RuntimeViewWindow*, bool on) { heard.push_back(on ? "full screen" : "normal"); }

// Records every request, even refused ones, then places the content on a 1024 by 768 screen.
RuntimeViewWindow* fakeView(WindowObject* w, int32_t kind, int32_t placement) {
  opened.push_back({kind, placement});
  if (refuseViews) return nullptr;
  Rect16 content = w->bounds;
  placeContent(content, placement, 1024, 768);
  auto* v = new RuntimeViewWindow(w, content, kind, false);
  // The view's rect starts at 0,0 and has the content's size.
  v->rect = {0, 0, int16_t(content.height()), int16_t(content.width())};
  // A hidden window gets a hidden view, which the hidden-window test checks.
  if (!w->visible) v->setVisible(false);
  return v;
}

class Construction : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), systemClasses(), bindingClasses(),
                        uiClasses(), controlClasses()});
    installWindowConstruction();
    installBindings();
    heard.clear();
    reports.clear();
    opened.clear();
    refuseViews = false;
    watchedSlot = nullptr;
    oldHook = setAssertionHook(capture);
    oldOpen = constructionHooks().openView;
    constructionHooks().openView = fakeView;
    oldFullScreen = viewHooks().applyFullScreen;
    viewHooks().applyFullScreen = fullScreen;
    // Taken after setup; TearDown compares it with the live count to catch leaked objects.
    live = liveObjectCount();

    // A builtin entry names a class the runtime has; a plain entry gives size, name and superclass
    // number, with -1 for none.
    auto builtin = [&](const char* name) { return d.putAll({1, d.literal(name)}); };
    auto plain = [&](uint32_t size, const char* name, int32_t super) {
      return d.putAll({0, size, d.literal(name), uint32_t(super), 0, 0, 0, 0, 0, 0, 0});
    };
    // The order must match the enum, since tests use those values as image class numbers.
    const std::vector<uint32_t> classes = {builtin("Window"),     builtin("RectControl"), builtin("Canvas"),
                                           builtin("PushButton"), builtin("Collection"),  plain(120, "Main", kWindow),
                                           plain(92, "Button", kRectControl), plain(24, "Binder", -1)};
    const uint32_t list = d.at(d.put(uint32_t(classes.size())));
    for (uint32_t c : classes) d.put(c);
    d.put(0);
    setImageBlocks(nullptr, 0xFFFFFFFF, d.words.data(), uint32_t(d.words.size() * 4));
    std::string error;
    ASSERT_TRUE(bindImageClasses(list, error)) << error;
    ASSERT_EQ(imageClassCount(), kClassCount);
    // Main and Button log Open. Only Button has CreatePane, so Canvas and PushButton controls stay
    // without panes and report it.
    addEventHandler(imageClass(kMain), stringFromText("Open"), 0, reinterpret_cast<void*>(onOpen));
    addEventHandler(imageClass(kButton), stringFromText("Open"), 0, reinterpret_cast<void*>(onOpen));
    addEventHandler(imageClass(kButton), stringFromText("CreatePane"), 0, reinterpret_cast<void*>(onCreatePane));
    implementInterface(imageClass(kBinder), Interface::bindingInterface, {reinterpret_cast<void*>(onBind)});
  }
  void TearDown() override {
    // The view closes before the panes are released, as madePanes requires.
    if (w && w->view) w->view->close();
    for (SubPane* p : madePanes) p->release();
    madePanes.clear();
    if (w) unlockObject(&w->header);
    setAssertionHook(oldHook);
    constructionHooks().openView = oldOpen;
    viewHooks().applyFullScreen = oldFullScreen;
    // Every object a test made must be unlocked by now.
    EXPECT_EQ(liveObjectCount(), live);
  }

  // Rect16 braces give top, left, bottom, right, so the default rect is 70 wide and 20 high.
  static ControlEntry button(const std::string& name, int32_t index, Rect16 r = {10, 10, 30, 80}, int32_t cls = kButton) {
    return {cls,
            {{"Name", name},
             {"Index", std::to_string(index)},
             {"Left", std::to_string(r.left)},
             {"Top", std::to_string(r.top)},
             {"Width", std::to_string(r.width())},
             {"Height", std::to_string(r.height())}}};
  }

  WindowObject* build(const WindowDescriptor& desc, Object** slot = nullptr) {
    const std::vector<uint8_t> bytes = windowDescriptorBytes(desc);
    // Goes through the byte form, so the descriptor reader runs as well.
    w = reinterpret_cast<WindowObject*>(RuntimeCreateWindow(bytes.data(), slot));
    return w;
  }

  Object* control(const char* key) {
    STRING k = stringFromText(key);
    // Looks a control up by its collection key; keys compare as names.
    Object* o = RuntimeControlFetch(w, k);
    stringUnlock(k);
    return o;
  }

  Object* clone(const char* name) {
    STRING n = stringFromText(name);
    Object* o = RuntimeCloneControlReference(w, n);
    stringUnlock(n);
    return o;
  }

  Data& d = blocks().emplace_back();
  WindowObject* w = nullptr;
  int32_t live = 0;
  AssertionHook oldHook;
  RuntimeViewWindow* (*oldOpen)(WindowObject*, int32_t, int32_t);
  void (*oldFullScreen)(RuntimeViewWindow*, bool);
};

// A descriptor that mixes value spellings: a hexadecimal-looking Width, "true", "yes" and a string
// for a boolean.
WindowDescriptor documentWindow() {
  WindowDescriptor desc;
  desc.classIndex = kMain;
  desc.properties = {
      {"Name", "chat"},       {"Frame", "0"},           {"HasBackColor", "True"}, {"BackColor", "16777215"},
      {"Backdrop", "0"},      {"Title", "Chat"},        {"Visible", "True"},      {"FullScreen", "False"},
      {"MenuBarVisible", "True"}, {"CloseBox", "True"}, {"GrowIcon", "true"},     {"ZoomIcon", "yes"},
      {"BalloonHelp", "help"}, {"MacProcID", "1987"},   {"Placement", "0"},       {"Width", "3a00"},
      {"Height", "200"},      {"MinWidth", "64"},       {"MinHeight", "48"},      {"MaxWidth", "32000"},
      {"MaxHeight", "32000"},
  };
  return desc;
}

TEST_F(Construction, SetsTheDesignToolsWindowProperties) {
  ASSERT_NE(build(documentWindow()), nullptr);
  EXPECT_STREQ(stringCView(w->title), "Chat");
  EXPECT_EQ(w->macProcId, 1987);  // "MacProcID" names MacProcId
  EXPECT_EQ(w->minWidth, 64);
  EXPECT_EQ(w->minHeight, 48);
  EXPECT_EQ(w->maxHeight, 32000);
  EXPECT_EQ(w->backColor, 16777215);
  EXPECT_TRUE(w->hasBackColor);
  EXPECT_TRUE(w->view->hasBackColor());
  EXPECT_STREQ(stringCView(w->balloonHelp), "help");
  EXPECT_TRUE(w->growIcon);
  EXPECT_FALSE(w->zoomIcon);  // "yes" is not True
  // Frame 0 is a document window with placement 4: offset by (10, 50).
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].kind, 8);
  EXPECT_EQ(opened[0].placement, 4);
  EXPECT_EQ(w->bounds, (Rect16{50, 10, 250, 310}));  // Width "3a00" is 300
  EXPECT_EQ(w->normalBounds, w->bounds);
  EXPECT_EQ(w->lastBounds, w->bounds);
  EXPECT_EQ(w->view->findNamedAttribute("RuntimeViewWindow"), 1);
  // Main has no controls, so the window's Open is the only event.
  EXPECT_EQ(heard, std::vector<std::string>{"Open window"});
  EXPECT_TRUE(reports.empty());
}

TEST_F(Construction, FrameChoosesTheKindAndDefaultPlacement) {
  const struct {
    const char* frame;
    const char* placement;
    int32_t kind, placed;
  } cases[] = {
      {"0", "0", 8, 4}, {"1", "0", 3, 2}, {"2", "0", 2, 2}, {"3", "0", 1, 0}, {"4", "0", 4, 2},
      {"5", "0", 5, 2}, {"6", "0", 6, 4}, {"7", "0", 9, 0}, {"8", "0", 8, 4}, {"-1", "0", 8, 4},
      {"1", "3", 3, 3},  // a Placement of its own wins
  };
  refuseViews = true;  // only the choice is looked at
  // Every case is built with views refused, so only the kind and placement handed to openView
  // matter.
  for (const auto& c : cases) {
    opened.clear();
    WindowDescriptor desc;
    desc.classIndex = kMain;
    desc.properties = {{"Frame", c.frame}, {"Placement", c.placement}};
    // A refused view gives nil each time.
    EXPECT_EQ(build(desc), nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, c.kind) << "Frame " << c.frame;
    EXPECT_EQ(opened[0].placement, c.placed) << "Frame " << c.frame;
  }
}

TEST_F(Construction, AHiddenWindowWaitsForShowAndFullScreenWaitsForTheView) {
  WindowDescriptor desc = documentWindow();
  // Appended pairs come after the earlier Visible and FullScreen, so they win.
  desc.properties.push_back({"Visible", "False"});
  desc.properties.push_back({"FullScreen", "TRUE"});
  ASSERT_NE(build(desc), nullptr);
  EXPECT_FALSE(w->visible);
  EXPECT_FALSE(w->view->isVisible());
  // Full screen came after the window's Open, once the view existed.
  EXPECT_EQ(heard, (std::vector<std::string>{"Open window", "full screen"}));
  EXPECT_TRUE(w->fullScreen);
  heard.clear();
  // Showing the window applies full screen once more, now that it is visible.
  RuntimeShowWindow(w);
  EXPECT_TRUE(w->visible);
  EXPECT_TRUE(w->view->isVisible());
  EXPECT_EQ(heard, std::vector<std::string>{"full screen"});
}

TEST_F(Construction, TheSlotHoldsTheWindowBeforeAnyPropertyAndNearestPropertiesWin) {
  ClassRecord* main = imageClass(kMain);
  // A property named "title" on Main is found before Window's Title; the descriptor's "TITLE"
  // matches it despite the case.
  main->properties = new PropertyRecord{nullptr, stringFromText("title"), const_cast<TypeDescriptor*>(primitiveType("String")),
                                        nullptr, reinterpret_cast<void*>(probeSetter), 0};
  Object* slot = nullptr;
  watchedSlot = &slot;
  WindowDescriptor desc;
  desc.classIndex = kMain;
  // An unknown pair and the read-only ControlCount come before Height, which must still be set.
  desc.properties = {{"TITLE", "x"}, {"NoSuchProperty", "1"}, {"ControlCount", "5"}, {"Height", "90"}};
  ASSERT_NE(build(desc, &slot), nullptr);
  EXPECT_EQ(slot, &w->header);
  // The class's own property took the pair; Window's Title saw nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"probe x slot set", "Open window"}));
  EXPECT_EQ(w->title, nullptr);
  EXPECT_EQ(w->bounds.height(), 90);  // what follows unknown and read-only pairs is still set
  // The ControlCount pair did not change the count.
  EXPECT_EQ(windowControlCountGetter(w, 0), 0);
}

TEST_F(Construction, FailuresGiveNilAndClearTheSlot) {
  // A non-null value, so the clearing can be seen.
  Object* slot = reinterpret_cast<Object*>(uintptr_t(0x1234));
  // A class that is no Window: nothing is made.
  WindowDescriptor desc;
  desc.classIndex = kCollection;
  EXPECT_EQ(build(desc, &slot), nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(reports, std::vector<std::string>{"RuntimeMain:1790"});
  // An unknown class number is refused as well.
  desc.classIndex = 99;
  EXPECT_EQ(build(desc, &slot), nullptr);
  // A damaged descriptor: nothing is read past it, nothing is made.
  slot = reinterpret_cast<Object*>(uintptr_t(0x1234));
  std::vector<uint8_t> bytes = windowDescriptorBytes(documentWindow());
  // Altering the length prefix makes the descriptor unreadable.
  bytes[0] -= 3;
  EXPECT_EQ(RuntimeCreateWindow(bytes.data(), &slot), nullptr);
  EXPECT_EQ(slot, nullptr);
  // No view: the window is released again (the fixture counts objects).
  refuseViews = true;
  slot = nullptr;
  watchedSlot = &slot;
  EXPECT_EQ(build(documentWindow(), &slot), nullptr);
  EXPECT_EQ(slot, nullptr);
  // Without a view, no probe or Open runs.
  EXPECT_TRUE(heard.empty());
}

TEST_F(Construction, PanesThenBindingsThenControlOpensThenTheWindows) {
  WindowDescriptor desc;
  desc.classIndex = kMain;
  desc.controls = {button("a", kNoControlIndex), button("b", kNoControlIndex, {40, 10, 60, 80})};
  desc.bindings = {
      {0, "a", 1, "b", kBinder, "", ""},
      {-1, "", 1, "", kBinder, "", ""},   // a negative ordinal is none
      {0, "", 2, "", kBinder, "", ""},    // past the end
      {0, "", 1, "", kBinder, "part", ""},  // a part that nothing gives
  };
  ASSERT_NE(build(desc), nullptr);
  // Panes, then bindings, then control Opens, then the window's.
  EXPECT_EQ(heard, (std::vector<std::string>{"CreatePane a", "CreatePane b", "bind a b", "Open a", "Open b",
                                             "Open window"}));
  auto* b = reinterpret_cast<ControlObject*>(control("b"));
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->pane, nullptr);
  EXPECT_EQ(b->pane->rect, (Rect16{40, 10, 60, 80}));
  EXPECT_EQ(b->window, w);
  EXPECT_EQ(b->view, w->view);
  EXPECT_EQ(b->internal[0], 1);
  // 0 marks a control made from the descriptor; clones get 1.
  EXPECT_EQ(b->internal[1], 0);
  EXPECT_NE(b->pane->layoutHook, nullptr);
  EXPECT_EQ(windowControlCountGetter(w, 0), 2);
}

TEST_F(Construction, ControlArraysAreKeyedByIndexAndClonesTakeTheFirstFreeOne) {
  WindowDescriptor desc;
  desc.classIndex = kMain;
  // Two elements of Button1 and an unindexed Solo; the Button1 template comes from element 0 at
  // {10,10,30,80}.
  desc.controls = {button("Button1", 0), button("Button1", 1, {40, 10, 60, 80}), button("Solo", kNoControlIndex)};
  ASSERT_NE(build(desc), nullptr);
  EXPECT_NE(control("Button1$0"), nullptr);
  EXPECT_NE(control("button1$1"), nullptr);  // keys compare as names
  EXPECT_NE(control("Solo"), nullptr);
  // An indexed control has no key under its bare name.
  EXPECT_EQ(control("Button1"), nullptr);
  heard.clear();

  // Elements 0 and 1 exist, so the clone becomes element 2.
  auto* two = reinterpret_cast<ControlObject*>(clone("BUTTON1"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->index, 2);
  EXPECT_EQ(control("Button1$2"), &two->header);
  EXPECT_EQ(two->bounds, (Rect16{10, 10, 30, 80}));  // the first element's pairs, replayed
  EXPECT_EQ(two->internal[0], 1);
  EXPECT_EQ(two->internal[1], 1);
  EXPECT_NE(two->pane, nullptr);
  // The replayed Name makes the clone log as Button1.
  EXPECT_EQ(heard, (std::vector<std::string>{"CreatePane Button1", "Open Button1"}));
  unlockObject(&two->header);

  STRING key = stringFromText("Button1$1");
  // Removing element 1 frees its key, and the next clone fills that gap.
  collectionKeyRemove(w->controls, key);
  stringUnlock(key);
  auto* one = reinterpret_cast<ControlObject*>(clone("Button1"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->index, 1);
  EXPECT_EQ(control("Button1$1"), &one->header);
  unlockObject(&one->header);

  // Outside an array each clone gets a number of its own.
  Object* s1 = clone("Solo");
  Object* s2 = clone("Solo");
  ASSERT_NE(s1, nullptr);
  ASSERT_NE(s2, nullptr);
  const int32_t n1 = reinterpret_cast<ControlObject*>(s1)->index, n2 = reinterpret_cast<ControlObject*>(s2)->index;
  // Two clones of one unindexed control never share a number.
  EXPECT_NE(n1, n2);
  EXPECT_NE(n1, kNoControlIndex);
  EXPECT_EQ(control(("Solo$" + std::to_string(n1)).c_str()), s1);
  EXPECT_EQ(control(("Solo$" + std::to_string(n2)).c_str()), s2);
  unlockObject(s1);
  unlockObject(s2);

  // An unknown name gives nil without any report.
  EXPECT_EQ(clone("Nobody"), nullptr);
  // A nil window gives nil and the report checked below.
  EXPECT_EQ(RuntimeCloneControlReference(nullptr, nullptr), nullptr);
  EXPECT_EQ(reports, std::vector<std::string>{"RuntimeMain:1865"});
}

TEST_F(Construction, TheLastEnclosingCanvasWinsAndUnbuiltControlsSaySo) {
  WindowDescriptor desc;
  desc.classIndex = kMain;
  // Canvases come before the controls inside them; push and push2 share the PushButton class.
  desc.controls = {button("outer", kNoControlIndex, {0, 0, 200, 200}, kCanvas),
                   button("inner", kNoControlIndex, {10, 10, 100, 100}, kCanvas),
                   button("deep", kNoControlIndex, {20, 20, 40, 40}),
                   button("shallow", kNoControlIndex, {150, 150, 160, 160}),
                   button("push", kNoControlIndex, {300, 300, 320, 320}, kPushButton),
                   button("push2", kNoControlIndex, {300, 300, 320, 320}, kPushButton)};
  ASSERT_NE(build(desc), nullptr);
  Object* outer = control("outer");
  Object* inner = control("inner");
  EXPECT_EQ(reinterpret_cast<ControlObject*>(control("deep"))->canvas, inner);
  EXPECT_EQ(reinterpret_cast<ControlObject*>(control("shallow"))->canvas, outer);
  // inner lies inside outer, so outer is its canvas.
  EXPECT_EQ(reinterpret_cast<ControlObject*>(inner)->canvas, outer);
  // Outside every canvas, push keeps a null canvas.
  EXPECT_EQ(reinterpret_cast<ControlObject*>(control("push"))->canvas, nullptr);
  // Canvas and PushButton have no panes yet: a report for each class, once.
  EXPECT_EQ(reinterpret_cast<ControlObject*>(control("push"))->pane, nullptr);
  // push2 adds no second report, and Button, which has CreatePane, reports nothing.
  EXPECT_EQ(reports, (std::vector<std::string>{"Canvas control (not built yet):0", "PushButton control (not built yet):0"}));
}

}  // namespace
}  // namespace zv
