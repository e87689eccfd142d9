#include "objects/hooks.h"

#include "base/assertion.h"
#include "base/platform.h"
#include "objects/classlist.h"
#include "text/namefold.h"

namespace zv {

namespace {

constexpr AssertionSite kNullEvent = internalCheck("objects", 5512);

void* lookUp(const ClassRecord* start, const EventDeclaration* e) {
  void* best = nullptr;
  for (const ClassRecord* c = start; c; c = c->super) {
    for (const EventDeclaration* d = c->events; d; d = d->next) {
      if (d == e) return best;
      if (sameName(d->name, e->name)) best = nullptr;
    }
    for (const EventHandlerRecord* h = c->handlers; h; h = h->next)
      if (sameName(h->eventName, e->name)) best = h->routine;
  }
  return nullptr;
}

}  // namespace

// Registering a plug-in's handlers or RuntimeInit's linking advance the
// generation, so they can never leave a stale answer in the cache.
CachedHandler handlerCache[1024];
uint32_t handlerGeneration = 1;
const uint32_t handlerCacheThread = sys::currentThreadId();

void handlersChanged() { ++handlerGeneration; }

void* findEventHandlerSlowly(const Object* o, const EventDeclaration* e) {
  if (!e) {
    failedAssertion(kNullEvent);
    return nullptr;
  }
  if (!o) return nullptr;
  if (sys::currentThreadId() != handlerCacheThread) return lookUp(o->cls, e);
  CachedHandler& slot = handlerSlot(o->cls, e);
  if (slot.cls != o->cls || slot.event != e || slot.generation != handlerGeneration)
    slot = {o->cls, e, lookUp(o->cls, e), handlerGeneration};
  return slot.routine;
}

}  // namespace zv

using namespace zv;

extern "C" void* RuntimeFindHookCode(Object* o, int32_t eventNumber) {
  if (!o) return nullptr;
  for (const ClassRecord* c = o->cls; c; c = c->super)
    for (const EventHandlerRecord* h = c->handlers; h; h = h->next)
      if (h->eventNumber == eventNumber) return h->routine;
  return nullptr;
}

extern "C" void* FindVTableCode(Object* o, int32_t index) {
  // An index past the table is the image's fault; it gets null, not a word
  // from beyond the table.
  if (!o || !o->cls->virtualTable || index < 0 || index >= o->cls->virtualCount) return nullptr;
  return o->cls->virtualTable[index];
}

extern "C" void* FindInterfaceVTableCode(Object* o, int32_t methodNumber, int32_t interfaceClassNumber) {
  ClassRecord* t = imageClass(interfaceClassNumber);
  if (!o || !t) return nullptr;
  for (ClassRecord* c = o->cls; c; c = c->super)
    for (InterfaceEntry* i = c->interfaces; i; i = i->next)
      if (i->interfaceClass == t) {
        if (!buildDispatchTables(c) && !i->dispatch) return nullptr;
        return methodNumber >= 1 && methodNumber <= i->dispatchCount ? i->dispatch[methodNumber] : nullptr;
      }
  return nullptr;
}

extern "C" void* GetEventInstance(Object* o, EventDeclaration* e) { return findEventHandler(o, e); }

// Plug-ins built for another processor ask under this name; on this one the
// calling convention is the same, and so is the answer.
extern "C" void* GetEventInstancePPC(Object* o, EventDeclaration* e) { return findEventHandler(o, e); }
