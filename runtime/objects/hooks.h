// Finding the image's handlers: of built-in events (by declaration node), of
// the image's own events (by number), and virtual and interface methods.
#pragma once
#include <cstdint>

#include "base/callimage.h"
#include "base/platform.h"
#include "objects/object.h"

namespace zv {

// The handler of event e for object o: the handler nearest the class that
// declares e wins, and a class that redeclares an event of that name hides
// the handlers below it.  Null when o is null or nothing handles e; a null e
// is a failed assertion.
//
// Answers are cached by (class, event) for the main thread, where events are
// raised; any change to a class's events, handlers or super class advances
// the generation and so empties the cache.  The hit is inline: a raise asks
// for its handler at every event.
struct CachedHandler {
  const ClassRecord* cls;
  const EventDeclaration* event;
  void* routine;
  uint32_t generation;
};
extern CachedHandler handlerCache[1024];
extern uint32_t handlerGeneration;
extern const uint32_t handlerCacheThread;
void* findEventHandlerSlowly(const Object* o, const EventDeclaration* e);

inline CachedHandler& handlerSlot(const ClassRecord* c, const EventDeclaration* e) {
  return handlerCache[((reinterpret_cast<uintptr_t>(c) >> 4) ^ (reinterpret_cast<uintptr_t>(e) >> 3)) & 1023];
}

inline void* findEventHandler(const Object* o, const EventDeclaration* e) {
  if (o && e && sys::currentThreadId() == handlerCacheThread) {
    const CachedHandler& slot = handlerSlot(o->cls, e);
    if (slot.cls == o->cls && slot.event == e && slot.generation == handlerGeneration) return slot.routine;
  }
  return findEventHandlerSlowly(o, e);
}

// Calls a handler with the object first; a Boolean result is the low byte.
inline bool callBooleanHandler(void* routine, Object* o) { return uint8_t(callImage(routine, o)) != 0; }
inline void callHandler(void* routine, Object* o) { callImage(routine, o); }
inline void callHandler(void* routine, Object* o, void* argument) { callImage(routine, o, argument); }

}  // namespace zv

extern "C" {
void* RuntimeFindHookCode(zv::Object* o, int32_t eventNumber);
void* FindVTableCode(zv::Object* o, int32_t index);
void* FindInterfaceVTableCode(zv::Object* o, int32_t methodNumber, int32_t interfaceClassNumber);
void* GetEventInstance(zv::Object* o, zv::EventDeclaration* e);
void* GetEventInstancePPC(zv::Object* o, zv::EventDeclaration* e);
}
