// Plug-in controls: the classes that PluginRegisterControl makes, and the
// instances' life as the plug-in's behaviour table drives it.
//
// A control class derives from RectControl.  Its instance is the control
// fields (92 bytes), one word of the runtime's own (the instance's idle
// task), then the plug-in's data at 96.  The constructor gives each
// instance an idle task of the behaviour's period and calls the plug-in's
// constructor; the destructor calls the plug-in's destructor, ends the task
// and lets the control's pane forget the instance.
//
// This layer lies below the windows: the pane, the invalidating setters and
// everything that draws are reached through PluginControlHooks, which
// start-up fills.  Without them a control class still registers, and its
// instances live, draw nothing and have no pane.
#pragma once
#include <cstdint>

#include "objects/classes.h"
#include "plugins/registry.h"

namespace zv {

// The plug-in's routines, as zv/plugin.h lays them out.
struct ControlBehaviour {
  void (*constructor)(Object* control);
  void (*destructor)(Object* control);
  void (*draw)(Object* control, Object* graphics);
  int32_t (*mouseDown)(Object* control, int32_t x, int32_t y);
  void (*mouseDrag)(Object* control, int32_t x, int32_t y);
  void (*mouseUp)(Object* control, int32_t x, int32_t y);
  void (*idle)(Object* control);
  int32_t idlePeriod;  // ticks; 0 for the usual period
  void (*opened)(Object* control);
  void* reserved;
};

constexpr uint32_t kControlTakesFocus = 4;
constexpr int32_t kPluginControlDataOffset = 96;
constexpr uint32_t kControlIdleTicks = 10;

struct ControlDefinition {
  uint32_t reserved0;
  const char* name;
  int32_t dataSize;
  uint32_t flags;
  PropertyDefinition* properties;
  int32_t propertyCount;
  MethodDefinition* methods;
  int32_t methodCount;
  const ControlBehaviour* behaviour;
  int32_t dataOffset;  // written: kPluginControlDataOffset
  EventDefinition* events;
  int32_t eventCount;
};

#if defined(__i386__)
static_assert(sizeof(ControlBehaviour) == 40);
static_assert(sizeof(ControlDefinition) == 48);
#endif

struct PluginControlHooks {
  // The routine installed as the class's "CreatePane" handler, called with
  // the control.
  void* createPane = nullptr;
  // Lets a control's pane forget the control, which is being destroyed.
  void (*forgetPane)(Object* control) = nullptr;
  // The setters that store a field and redraw the control, by value kind.
  void* stringSetter = nullptr;
  void* boolSetter = nullptr;
  void* intSetter = nullptr;
  void* objSetter = nullptr;
};
PluginControlHooks& pluginControlHooks();

// The setter for a redrawing property of type (the plain automatic setter
// when the hooks are not filled).
void* invalidatingSetter(const void* type);

// A plug-in control's class by name (case folded), or null.
ClassRecord* findPluginControl(const char* name, int32_t length);
// The definition behind a plug-in control's class, or null for any other.
const ControlDefinition* pluginControlDefinition(const ClassRecord* c);
// The definition of o's class or of the nearest ancestor that is a plug-in
// control, or null.
const ControlDefinition* pluginControlOf(const Object* o);

void resetPluginControls();

}  // namespace zv

extern "C" void PluginRegisterControl(zv::ControlDefinition* definition);
