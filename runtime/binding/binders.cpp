#include "binding/binders.h"

#include <initializer_list>

#include "base/callimage.h"
#include "binding/interfaces.h"
#include "objects/builtins.h"
#include "text/string.h"

namespace zv {
namespace {

BindingHooks hooks;

BinderObject* binder(Object* o) { return reinterpret_cast<BinderObject*>(o); }

void* method(Object* o, Interface i, const char* name) { return lookUpInterfaceMethod(o, i, name); }

// Only a control has an Enabled property; anything else is left alone.
void setEnabled(Object* destination, bool enabled) {
  if (hooks.setControlEnabled && objectIsa(destination, builtinClass("Control")))
    hooks.setControlEnabled(destination, enabled);
}

void call(void* routine, Object* o, Object* argument) {
  if (routine) callImage(routine, o, argument);
}

// Steps shared by the binders that listen to their source: leave the old
// source's list, take the new pair (the new references first, in case the
// pair is the old one), join the new source's list.
void rebind(Object* self, Object* source, Object* destination) {
  BinderObject* b = binder(self);
  Object* oldSource = b->source;
  Object* oldDestination = b->destination;
  if (oldSource) call(method(oldSource, Interface::dataNotifier, "removeDataNotificationReceiver"), oldSource, self);
  lockObject(source);
  lockObject(destination);
  b->source = source;
  b->destination = destination;
  unlockObject(oldSource);
  unlockObject(oldDestination);
  if (source) call(method(source, Interface::dataNotifier, "addDataNotificationReceiver"), source, self);
}

// Image code called below may rebind this binder and so release the pair
// it started with; the update keeps its own references to them.
void enablingUpdate(Object* self) {
  Object* source = binder(self)->source;
  Object* destination = binder(self)->destination;
  lockObject(source);
  lockObject(destination);
  bool value = false;
  if (void* getBoolean = method(source, Interface::BooleanProvider, "getBoolean"))
    value = uint8_t(callImage(getBoolean, source)) != 0;
  setEnabled(destination, value);
  unlockObject(destination);
  unlockObject(source);
}

void stringUpdate(Object* self) {
  Object* source = binder(self)->source;
  Object* destination = binder(self)->destination;
  lockObject(source);
  lockObject(destination);
  STRING text = nullptr;
  if (void* getString = method(source, Interface::StringProvider, "getString"))
    text = reinterpret_cast<STRING>(uintptr_t(callImage(getString, source)));
  bool available = true;
  if (void* dataAvailable = method(source, Interface::DataAvailableProvider, "dataAvailable"))
    available = uint8_t(callImage(dataAvailable, source)) != 0;
  if (void* setString = method(destination, Interface::StringInterface, "setString"))
    callImage(setString, destination, text);
  setEnabled(destination, available);
  stringUnlock(text);
  unlockObject(destination);
  unlockObject(source);
}

void enablingBind(Object* self, Object* source, Object* destination) {
  rebind(self, source, destination);
  enablingUpdate(self);
}

void stringBind(Object* self, Object* source, Object* destination) {
  rebind(self, source, destination);
  stringUpdate(self);
}

void actionBind(Object*, Object* source, Object* destination) {
  call(method(source, Interface::actionSource, "addActionNotificationReceiver"), source, destination);
}

void listBind(Object*, Object* source, Object* destination) {
  call(method(destination, Interface::ListInterface, "BindList"), destination, source);
}

struct BinderMethods {
  const char* className;
  void* bind;
  void* dataChanged;  // null for the binders that do not listen
  std::initializer_list<Interface> interfaces;
};

const BinderMethods kBinders[] = {
    {"enablingBinder", reinterpret_cast<void*>(enablingBind), reinterpret_cast<void*>(enablingUpdate),
     {Interface::dataNotificationReceiver, Interface::bindingInterface}},
    {"actionBinder", reinterpret_cast<void*>(actionBind), nullptr, {Interface::bindingInterface}},
    {"stringBinder", reinterpret_cast<void*>(stringBind), reinterpret_cast<void*>(stringUpdate),
     {Interface::bindingInterface, Interface::dataNotificationReceiver}},
    {"listBinder", reinterpret_cast<void*>(listBind), nullptr, {Interface::bindingInterface}},
};

}  // namespace

void setBindingHooks(const BindingHooks& h) { hooks = h; }

void binderDestructor(Object* o, ClassRecord*) {
  BinderObject* b = binder(o);
  Object* source = b->source;
  Object* destination = b->destination;
  b->source = b->destination = nullptr;
  unlockObject(source);
  unlockObject(destination);
}

void installBinders() {
  for (const BinderMethods& row : kBinders) {
    ClassRecord* c = builtinClass(row.className);
    if (!c || c->methods) continue;
    addMethod(c, stringFromText("bind"), row.bind, nullptr);
    if (row.dataChanged) addMethod(c, stringFromText("DataChanged"), row.dataChanged, nullptr);
    // The routines are the methods just added, found by name.
    for (Interface i : row.interfaces) implementInterface(c, i, {});
  }
}

}  // namespace zv
