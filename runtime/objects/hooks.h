// Finding the image's handlers: of built-in events (by declaration node), of
// the image's own events (by number), and virtual and interface methods.
#pragma once
#include <cstdint>

#include "callimage.h"
#include "objects/object.h"

namespace zv {

// The handler of event e for object o: the handler nearest the class that
// declares e wins, and a class that redeclares an event of that name hides
// the handlers below it.  Null when o is null or nothing handles e; a null e
// is a failed assertion.
void* findEventHandler(const Object* o, const EventDeclaration* e);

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
}
