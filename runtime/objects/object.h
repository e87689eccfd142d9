// Objects: the header every instance shares, creation with the constructor
// chain, reference counting, destruction without recursion, the live-object
// list and the type tests.
//
// Reference counts and the live list are the main thread's: nothing here
// locks.  Storage comes from the memory service's small-block tier.
#pragma once
#include <cstdint>

#include "objects/classes.h"

namespace zv {

struct Object {
  int32_t refCount;
  ClassRecord* cls;
  Object* previous;  // live-object list, newest first
  Object* next;
  int32_t reserved[2];  // zero at creation
};
static_assert(sizeof(void*) != 4 || sizeof(Object) == 24, "images compile field offsets against this header");

// An object of c with one reference for the caller: storage of at least the
// largest instance size of c's chain, constructors run from the root down.
Object* createObject(ClassRecord* c);

void lockObject(Object* o);
void unlockObject(Object* o);

// Object of class t or of a subclass; for an interface t, some class of the
// chain implements it.  False for null.
bool objectIsa(const Object* o, const ClassRecord* t);

// The newest live object, and how many there are.
Object* liveObjects();
int32_t liveObjectCount();

// The bytes an object of c occupies.
int32_t objectStorageSize(const ClassRecord* c);

// Raising the language's exceptions belongs to the exception layer; until it
// registers itself, a raise is reported as a failed assertion naming the
// exception's class.
using RaiseHook = void (*)(ClassRecord* exceptionClass);
void setRaiseHook(RaiseHook hook);
void raiseNew(const char* exceptionClassName);

}  // namespace zv

extern "C" {
zv::Object* RuntimeLockObject(zv::Object* o);
void RuntimeUnlockObject(zv::Object* o);
zv::Object* ZOVALockObject(zv::Object* o);
void ZOVAUnlockObject(zv::Object* o);
}
