/*
 * Registers plug-in controls as subclasses of RectControl and runs each instance's life cycle.
 * PluginRegisterControl builds the class record, writes the data offset back into the plug-in's
 * definition and pushes an entry on a list; the lookups walk that list by name or by record, and
 * the constructor and destructor installed in the record find their definition again through it.
 * Each instance keeps its idle task in a word at kIdleTaskOffset. pluginControlHooks holds
 * routines set elsewhere, setters that invalidate and pane creation and forgetting, and a hook
 * left null is skipped or replaced by the automatic setter.
 */
#include "plugins/controls.h"

#include <cstring>

#include "base/memory.h"
#include "base/tasks.h"
#include "plugins/accessors.h"
#include "plugins/declaration.h"
#include "text/namefold.h"

namespace zv {

namespace {

// The word between the control fields and the plug-in's data.
constexpr int32_t kIdleTaskOffset = 92;
// 1 << 24 is 16,777,216 bytes; larger or negative sizes are rejected, which keeps
// kPluginControlDataOffset + dataSize within int32_t.
constexpr int32_t kMostDataSize = 1 << 24;

struct PluginControl {
  PluginControl* next;
  ClassRecord* record;
  ControlDefinition* definition;
};

// resetPluginControls only clears this head; the class records stay.
PluginControl* controls;  // newest first

// Runs the plug-in's idle routine for one instance.  The instance owns its
// task: it holds no reference, so the task never keeps a control alive.
class ControlIdleTask : public PeriodicTask {
 public:
  ControlIdleTask(Object* control, void (*idle)(Object*), uint32_t period)
      : PeriodicTask(period), control_(control), idle_(idle) {}
  void run() override { idle_(control_); }

 private:
  Object* control_;
  void (*idle_)(Object*);
};

ControlIdleTask*& idleTaskOf(Object* o) {
  // Returns the slot by reference, so construction and destruction assign to it in place.
  return *reinterpret_cast<ControlIdleTask**>(reinterpret_cast<uint8_t*>(o) + kIdleTaskOffset);
}

void constructPluginControl(Object* o, ClassRecord* c) {
  const ControlDefinition* d = pluginControlDefinition(c);
  if (!d || !d->behaviour) return;
  const ControlBehaviour& b = *d->behaviour;
  if (b.idle) {
    // An idlePeriod of zero or below falls back to kControlIdleTicks.
    const uint32_t period = b.idlePeriod > 0 ? uint32_t(b.idlePeriod) : kControlIdleTicks;
    idleTaskOf(o) = new ControlIdleTask(o, b.idle, period);
  }
  if (b.constructor) b.constructor(o);
}

void destroyPluginControl(Object* o, ClassRecord* c) {
  const ControlDefinition* d = pluginControlDefinition(c);
  if (d && d->behaviour && d->behaviour->destructor) d->behaviour->destructor(o);
  // The plug-in's destructor runs first, while the task still exists; the slot is then nulled so
  // it never holds a deleted task.
  delete idleTaskOf(o);
  idleTaskOf(o) = nullptr;
  if (pluginControlHooks().forgetPane) pluginControlHooks().forgetPane(o);
}

bool isClass(const void* type) { return type && *static_cast<const int32_t*>(type) == kClassKind; }

}  // namespace

PluginControlHooks& pluginControlHooks() {
  static PluginControlHooks hooks;
  return hooks;
}

void* invalidatingSetter(const void* type) {
  const PluginControlHooks& h = pluginControlHooks();
  void* setter = isPrimitiveType(type, kTypeString)    ? h.stringSetter
                 : isPrimitiveType(type, kTypeBoolean) ? h.boolSetter
                 : isClass(type)                       ? h.objSetter
                                                       : h.intSetter;
  // The hook is chosen by the same type order as automaticSetter; a hook that is not set falls
  // back to the automatic setter, so the value is still stored.
  return setter ? setter : automaticSetter(type);
}

ClassRecord* findPluginControl(const char* name, int32_t length) {
  for (PluginControl* p = controls; p; p = p->next)
    if (compareNameBytes(stringCView(p->record->name), stringLength(p->record->name), name, length) == 0)
      return p->record;
  return nullptr;
}

const ControlDefinition* pluginControlDefinition(const ClassRecord* c) {
  for (PluginControl* p = controls; p; p = p->next)
    if (p->record == c) return p->definition;
  return nullptr;
}

const ControlDefinition* pluginControlOf(const Object* o) {
  if (!o) return nullptr;
  // Bounded: a broken image could make a cycle of super classes.
  const ClassRecord* c = o->cls;
  // Walking the super classes lets a class derived from a plug-in control find its definition.
  for (int depth = 0; c && depth < 256; ++depth, c = c->super)
    if (const ControlDefinition* d = pluginControlDefinition(c)) return d;
  return nullptr;
}

void resetPluginControls() { controls = nullptr; }

}  // namespace zv

using namespace zv;

extern "C" void PluginRegisterControl(ControlDefinition* d) {
  // Nothing is registered outside a plug-in's load, for a missing or empty name, or for a name
  // already known as a class.
  if (!currentPlugin() || !d || !d->name || !*d->name || findKnownClass(d->name)) return;
  if (d->dataSize < 0 || d->dataSize > kMostDataSize) return;
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(d->name);
  c->super = findClass("RectControl");
  // The plug-in's data follows the control fields, e.g. dataSize 8 gives kPluginControlDataOffset
  // + 8.
  c->instanceSize = kPluginControlDataOffset + d->dataSize;
  c->builtIn = 1;
  c->secondFlag = 1;
  c->constructor = constructPluginControl;
  c->destructor = destroyPluginControl;
  d->dataOffset = kPluginControlDataOffset;
  auto* p = static_cast<PluginControl*>(allocateRecord(int32_t(sizeof(PluginControl))));
  *p = {controls, c, d};
  // Pushed on the front, so the lookups find the newest registration first.
  controls = p;
  addPluginMembers(c, d->properties, d->propertyCount, d->methods, d->methodCount, kPluginControlDataOffset, true);
  addPluginEvents(c, d->events, d->eventCount);
  if (void* createPane = pluginControlHooks().createPane) {
    addEventHandler(c, stringFromText("CreatePane"), 0, createPane);
    // Called once the CreatePane handler has been added, and only when the hook is set.
    handlersChanged();
  }
}
