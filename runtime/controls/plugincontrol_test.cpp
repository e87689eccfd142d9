/*
 * Tests the plug-in control layer: registering a control definition as a class, the automatic
 * property setters, the life of an instance with its idle task, and the pane a control gets on its
 * window. A recording behaviour table and a recording native layer both append to one shared list
 * of calls, so each test compares that list against the expected sequence. PluginControls installs
 * the class tables, plug-in registries, hooks and recorder in SetUp, and its TearDown checks that
 * the count of live objects has returned to where it started. PluginPanes adds a window with a
 * view and one control at fixed bounds, on which the pane tests run.
 */
#include "controls/plugincontrol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/tasks.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "plugins/accessors.h"
#include "ui/controlservices.h"
#include "ui/runtimeview.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Every recorded event in order. SetUp clears it, and PluginPanes clears it again after making its
// control, so the constructor call is not counted there.
std::vector<std::string> calls;

// Records each invalidation as the native handle's text, then left,top,right,bottom of the
// rectangle in window coordinates.
class RecordingNative : public NativePanes {
 public:
  void invalidateRect(void* n, const Rect16& r) override {
    calls.push_back(std::string(n ? static_cast<const char*>(n) : "null") + " " + std::to_string(r.left) + "," +
                    std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
};
// The view's native handle points at this text, so invalidations of its panes are recorded with
// "window" in front.
char windowHandle[] = "window";

// Gives entries such as "down 5,5".
std::string at(const char* what, int32_t x, int32_t y) {
  return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
}

// The plug-in's side: a behaviour table that records each call.
const ControlBehaviour kRecording = {
    [](Object*) { calls.push_back("constructor"); },
    [](Object*) { calls.push_back("destructor"); },
    nullptr,
    [](Object*, int32_t x, int32_t y) {
      // Returning nonzero accepts the press, so PluginPane::mouseDown starts tracking the pane and
      // the drag and release that follow reach it.
      calls.push_back(at("down", x, y));
      return int32_t(1);
    },
    [](Object*, int32_t x, int32_t y) { calls.push_back(at("drag", x, y)); },
    [](Object*, int32_t x, int32_t y) { calls.push_back(at("up", x, y)); },
    [](Object*) { calls.push_back("idle"); },
    0,
    [](Object*) { calls.push_back("opened"); },
    nullptr,
};

// The entry given for both methods; no test calls it.
void noRoutine() {}

// Both accessors are automatic; the parameter is the field's offset within the control's own data,
// counted from 0.
PropertyDefinition property(const char* name, const char* type, uint32_t flags, int32_t parameter) {
  return {0, name, type, flags, kAutomaticAccessor, kAutomaticAccessor, parameter, {}};
}

class PluginControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks are installed after the registries are reset, so the control classes registered
    // below pick up this layer's setters.
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    resetPluginRegistries();
    installPluginControlHooks();
    // The recorder replaces the native layer for the test, and TearDown puts the previous one
    // back.
    old = setNativePanes(&native);
    calls.clear();
    live = liveObjectCount();
  }
  void TearDown() override {
    resetPluginRegistries();
    setNativePanes(old);
    // Any object left alive by a test makes this count differ.
    EXPECT_EQ(liveObjectCount(), live);
  }

  // Registration is only taken between beginPlugin and endPlugin. The lookup returns null when the
  // definition was refused.
  ClassRecord* registerControl(ControlDefinition& d) {
    beginPlugin();
    PluginRegisterControl(&d);
    endPlugin();
    return findPluginClass(d.name);
  }

  // Offsets 0 to 16 fall within the definition's 20 data bytes. Only Quiet lacks kPropertyRedraws.
  PropertyDefinition properties[5] = {
      property("Value", "Integer", kPropertyRedraws, 0),  property("Caption", "String", kPropertyRedraws, 4),
      property("Pressed", "Boolean", kPropertyRedraws, 8), property("Font", "Object", kPropertyRedraws, 12),
      property("Quiet", "Integer", 0, 16),
  };
  // Widget is no known type, so only List is expected to register.
  MethodDefinition methods[2] = {{reinterpret_cast<void*>(noRoutine), nullptr, "List(row As Integer) As String"},
                                 {reinterpret_cast<void*>(noRoutine), nullptr, "Bad(x As Widget)"}};
  EventDefinition events[1] = {{"Action", nullptr}};
  ControlDefinition definition = {0, "Dial", 20, 0, properties, 5, methods, 2, &kRecording, 0, events, 1};
  RecordingNative native;
  NativePanes* old = nullptr;
  int32_t live = 0;
};

// RectControl's fields take 96 bytes, so the 20 data bytes make an instance of 116 bytes, with the
// data starting at 96.
TEST_F(PluginControls, ClassDerivesFromRectControlWithDataAfterTheControlFields) {
  ClassRecord* c = registerControl(definition);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->super, builtinClass("RectControl"));
  EXPECT_EQ(c->instanceSize, 96 + 20);
  EXPECT_EQ(definition.dataOffset, 96);
  EXPECT_TRUE(c->builtIn && c->secondFlag);
  // Looking up the class by name ignores case.
  EXPECT_EQ(findPluginClass("DIAL"), c);
  EXPECT_EQ(pluginControlDefinition(c), &definition);
  EXPECT_NE(definition.events[0].node, nullptr);
  // Only the method whose types are all known is registered.
  ASSERT_NE(c->methods, nullptr);
  EXPECT_STREQ(stringCView(c->methods->name), "List");
  EXPECT_EQ(c->methods->next, nullptr);
}

TEST_F(PluginControls, RefusedDefinitionsRegisterNothing) {
  ControlDefinition unnamed = definition;
  unnamed.name = "";
  ControlDefinition negative = definition;
  negative.name = "Negative";
  negative.dataSize = -4;
  ControlDefinition builtin = definition;
  builtin.name = "Window";
  // An empty name and a negative data size are both refused, with nothing registered.
  for (ControlDefinition* d : {&unnamed, &negative}) EXPECT_EQ(registerControl(*d), nullptr) << d->name;
  // Window names a built-in class; whatever the call returns, that class must not gain a plug-in
  // definition.
  registerControl(builtin);
  EXPECT_EQ(pluginControlDefinition(findKnownClass("Window")), nullptr);
  // Outside a plug-in's entry routine nothing is taken.
  PluginRegisterControl(&definition);
  EXPECT_EQ(findPluginClass("Dial"), nullptr);
  // A second control of a name is ignored, the first stays.
  ClassRecord* first = registerControl(definition);
  ControlDefinition again = definition;
  // Same name, different data size: the first class stays with its 116 bytes.
  again.dataSize = 4;
  registerControl(again);
  EXPECT_EQ(findPluginClass("Dial"), first);
  EXPECT_EQ(first->instanceSize, 96 + 20);
}

// Redrawing properties of controls get the setters that invalidate; the
// others keep the plain ones.  Every automatic accessor addresses the field
// from the data offset 96.
TEST_F(PluginControls, AutomaticSettersOfRedrawingPropertiesInvalidate) {
  struct Case {
    const char* name;
    void* setter;
    int32_t parameter;
  };
  ClassRecord* c = registerControl(definition);
  ASSERT_NE(c, nullptr);
  // Each parameter is 96 plus the offset in the definition: Value 96+0, Caption 96+4, Pressed
  // 96+8, Font 96+12, Quiet 96+16=112. Quiet is not redrawing, so it keeps the plain Integer
  // setter.
  const Case cases[] = {
      {"Value", reinterpret_cast<void*>(&intInvalidateSetter), 96},
      {"Caption", reinterpret_cast<void*>(&stringInvalidateSetter), 100},
      {"Pressed", reinterpret_cast<void*>(&boolInvalidateSetter), 104},
      {"Font", reinterpret_cast<void*>(&objInvalidateSetter), 108},
      {"Quiet", automaticSetter(typeNamed("Integer", findKnownClass)), 112},
  };
  for (const Case& k : cases) {
    PropertyRecord* p = c->properties;
    while (p && std::strcmp(stringCView(p->name), k.name) != 0) p = p->next;
    ASSERT_NE(p, nullptr) << k.name;
    EXPECT_EQ(p->setter, k.setter) << k.name;
    EXPECT_EQ(p->parameter, k.parameter) << k.name;
  }
}

TEST_F(PluginControls, InstancesRunTheBehaviourAndAnIdleTaskWhileTheyLive) {
  ClassRecord* c = registerControl(definition);
  Object* o = createObject(c);
  EXPECT_EQ(calls, std::vector<std::string>{"constructor"});
  EXPECT_EQ(reinterpret_cast<ControlObject*>(o)->index, kNoControlIndex) << "the Control constructor ran too";
  ASSERT_TRUE(periodicTasksExist());
  const uint32_t now = sys::milliseconds();
  EXPECT_EQ(millisecondsUntilDue(now), 0) << "a new task is due at once";
  runDueTasks(now);
  EXPECT_EQ(calls.back(), "idle");
  // Then every 10 ticks of 16 ms, counted from its run.
  const int32_t wait = millisecondsUntilDue(now);
  EXPECT_GT(wait, 100);
  EXPECT_LE(wait, 160);
  // Dropping the last reference runs the plug-in's destructor, and the idle task goes with the
  // instance.
  unlockObject(o);
  EXPECT_EQ(calls.back(), "destructor");
  EXPECT_FALSE(periodicTasksExist());
}

class PluginPanes : public PluginControls {
 protected:
  // Rect16 is top, left, bottom, right, so the view is 400 wide and 300 high, and the control
  // covers top 40, left 30, bottom 60, right 130: 100 wide and 20 high.
  void SetUp() override {
    PluginControls::SetUp();
    w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    view = new RuntimeViewWindow(w, {0, 0, 300, 400}, 0, false);
    view->native = windowHandle;
    cls = registerControl(definition);
    c = reinterpret_cast<ControlObject*>(createObject(cls));
    c->window = w;
    c->bounds = {40, 30, 60, 130};
    c->visible = c->enabled = 1;
    calls.clear();
  }
  void TearDown() override {
    // Focus and tracking are cleared before the control and the view go, since either may still
    // name the pane.
    setFocus(nullptr);
    endTracking();
    unlockObject(&c->header);
    // A test may have closed the view already, leaving w->view null.
    if (w->view) {
      w->view->native = nullptr;
      w->view->close();
    }
    unlockObject(&w->header);
    PluginControls::TearDown();
  }
  void createPane() {
    // This handler is the createPane hook that installPluginControlHooks put in place.
    void* h = findEventHandler(&c->header, events::Control_CreatePane);
    ASSERT_NE(h, nullptr);
    callHandler(h, &c->header);
  }
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  ClassRecord* cls = nullptr;
  ControlObject* c = nullptr;
};

TEST_F(PluginPanes, CreatePaneMakesOnePaneAtTheControlsBounds) {
  createPane();
  PluginPane* p = pluginPaneOf(c);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->parent, static_cast<SubPane*>(view));
  EXPECT_EQ(p->rect, c->bounds);
  EXPECT_EQ(calls, std::vector<std::string>{"opened"});
  // The control already has a pane, so the second call makes nothing and calls no opened.
  createPane();
  EXPECT_EQ(pluginPaneOf(c), p);
  EXPECT_EQ(p->nextSibling, nullptr) << "no second pane";
}

TEST_F(PluginPanes, PressesReachThePluginInTheControlsOwnCoordinates) {
  createPane();
  // (35,45) lies inside the bounds; less left 30 and top 40, it reaches the plug-in as (5,5).
  ASSERT_TRUE(view->mouseDown(35, 45, 0));
  EXPECT_EQ(capturePane(), c->pane);
  // While tracking, points outside the control still arrive, converted the same way: (50,50)
  // becomes (20,10).
  c->pane->mouseDrag(50, 50);
  c->pane->mouseUp(31, 41);
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "down 5,5", "drag 20,10", "up 1,1"}));
  calls.clear();
  // A disabled pane refuses the press before the plug-in is asked.
  c->pane->enabled = false;
  EXPECT_FALSE(view->mouseDown(35, 45, 0));
  EXPECT_TRUE(calls.empty());
}

TEST_F(PluginPanes, InvalidatingNamesTheControlsPartOfItsWindow) {
  createPane();
  // The own rectangle top 3, left 2, bottom 8, right 12 is moved by the pane's top-left (30,40) to
  // 32,43,42,48.
  ZOVAInvalidateControlRect(c, 2, 3, 10, 5);
  // A zero width records nothing.
  ZOVAInvalidateControlRect(c, 2, 3, 0, 5);
  ZOVAInvalidateControl(c);
  // The setter stores 7 at offset 96 and then invalidates the whole control, as the last recorded
  // entry shows.
  intInvalidateSetter(c, 96, 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "window 32,43,42,48", "window 30,40,130,60",
                                              "window 30,40,130,60"}));
  EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(c) + 96), 7);
}

TEST_F(PluginPanes, ADestroyedControlLeavesItsPaneWithoutIt) {
  createPane();
  PluginPane* p = pluginPaneOf(c);
  // An extra reference keeps the pane alive, so it can be inspected after the control is gone.
  p->retain();
  unlockObject(&c->header);
  // A fresh control gives TearDown something to release.
  c = reinterpret_cast<ControlObject*>(createObject(cls));
  EXPECT_EQ(p->control, nullptr);
  // The pane no longer has a control, so it takes no press.
  EXPECT_FALSE(p->mouseDown(35, 45, 0));
  p->release();
}

TEST_F(PluginPanes, AnAcceleratorLivesAsLongAsThePane) {
  createPane();
  ZOVASetAccelerator(c, "Ctrl+B");
  // The lookup finds the shortcut even though its case differs from the text it was set with.
  const Shortcut* s = shortcuts().find("ctrl+b");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->target, reinterpret_cast<uintptr_t>(c->pane));
  ZOVASetAccelerator(c, "");
  EXPECT_EQ(shortcuts().find("Ctrl+B"), nullptr);
  ZOVASetAccelerator(c, "Ctrl+D");
  // The control's end drops its pane reference, but the view still holds the pane, so its shortcut
  // stays.
  unlockObject(&c->header);
  c = reinterpret_cast<ControlObject*>(createObject(cls));
  EXPECT_NE(shortcuts().find("Ctrl+D"), nullptr) << "the window's view still holds the pane";
  w->view->native = nullptr;
  // Closing the view lets the pane go, and the pane's destructor removes the shortcut.
  w->view->close();
  EXPECT_EQ(shortcuts().find("Ctrl+D"), nullptr);
}

}  // namespace
}  // namespace zv
