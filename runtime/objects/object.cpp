/*
 * Creates, counts and destroys runtime objects. createObject sizes storage with objectStorageSize,
 * zeroes it, runs constructors from the root down and pushes the object on the front of a doubly
 * linked live list. unlockObject lowers the count and on zero calls destroy, which unlinks the
 * object and queues it on pendingHead. Only the outermost destroy drains that queue, running
 * destructors from the leaf up and releasing storage. A destructor that releases further objects
 * therefore lengthens the queue instead of nesting calls. raiseNew forwards to the hook set by
 * setRaiseHook, or reports a failed assertion.
 */
#include "objects/object.h"

#include <cstring>

#include "base/assertion.h"
#include "base/callimage.h"
#include "base/memory.h"
#include "objects/builtins.h"
#include "objects/cleanup.h"

namespace zv {

namespace {
// Newest live object: createObject pushes at the head, and destroy unlinks from anywhere in the
// list.
Object* liveHead;
int32_t liveCount;
Object* pendingHead;  // linked through next
// Set while the outermost destroy drains pendingHead; a destroy reached from a destructor only
// queues its object.
bool destroying;
RaiseHook raiseHook;

// Class chains are at most this deep; RuntimeInit refuses loops.
constexpr int kMaxDepth = 256;

constexpr AssertionSite kUnlockOfFreedObject = internalCheck("objects", 406);

// Recurses to the root before calling, so base-class constructors run first; a depth past
// kMaxDepth ends the walk without running anything more.
void runConstructors(Object* o, ClassRecord* c, int depth) {
  if (!c || depth > kMaxDepth) return;
  runConstructors(o, c->super, depth + 1);
  if (c->constructor) callImage(reinterpret_cast<const void*>(c->constructor), o, c);
}

void destroy(Object* o) {
  if (o->previous) o->previous->next = o->next;
  else liveHead = o->next;
  if (o->next) o->next->previous = o->previous;
  --liveCount;
  o->previous = nullptr;
  o->next = pendingHead;
  pendingHead = o;
  ++o->refCount;  // destructors may lock and unlock it
  // A destroy reached from inside a destructor returns here and leaves its object queued for the
  // outer loop, so a long chain of releases keeps the stack depth constant.
  if (destroying) return;
  destroying = true;
  // Destructors are image code: should an exception leave one, the loop's
  // flag must not stay set, or nothing would ever be destroyed again.
  CleanupScope scope([](void*) { destroying = false; }, nullptr);
  // Pops the most recently queued object first; a destructor that drops another count to zero
  // pushes that object, and this loop picks it up next.
  while (Object* d = pendingHead) {
    pendingHead = d->next;
    int depth = 0;
    for (ClassRecord* c = d->cls; c && depth <= kMaxDepth; c = c->super, ++depth)
      if (c->destructor) callImage(reinterpret_cast<const void*>(c->destructor), d, c);
    // The size is recomputed from the class chain by the same rule createObject used, so the
    // release matches the allocation.
    release(d, objectStorageSize(d->cls));
  }
  destroying = false;
}
}  // namespace

// Takes the largest instance size of every class in the chain, never below the 24-byte header,
// rounded up to a multiple of 4. For example, a chain of 29 and 24 gives 29, which rounds to 32.
int32_t objectStorageSize(const ClassRecord* c) {
  int32_t size = 24;
  int depth = 0;
  for (; c && depth <= kMaxDepth; c = c->super, ++depth)
    if (c->instanceSize > size) size = c->instanceSize;
  return (size + 3) & ~3;
}

Object* createObject(ClassRecord* c) {
  const int32_t size = objectStorageSize(c);
  auto* o = static_cast<Object*>(allocate(size));
  std::memset(o, 0, size_t(size));
  o->refCount = 1;
  o->cls = c;
  runConstructors(o, c, 0);
  // The object joins the live list only after all its constructors have returned.
  o->next = liveHead;
  if (liveHead) liveHead->previous = o;
  liveHead = o;
  ++liveCount;
  return o;
}

void lockObject(Object* o) {
  if (o) ++o->refCount;
}

void unlockObject(Object* o) {
  if (!o) return;
  // A count of zero or below, or above 0xD0000000 when read as unsigned, is treated as a freed
  // object: it is reported and the count is left unchanged.
  if (o->refCount <= 0 || uint32_t(o->refCount) > 0xD0000000u) {
    failedAssertion(kUnlockOfFreedObject);
    return;
  }
  if (--o->refCount == 0) destroy(o);
}

bool objectIsa(const Object* o, const ClassRecord* t) {
  if (!o || !t) return false;
  return t->isInterface ? implementsInterface(o->cls, t) : inheritsFrom(o->cls, t);
}

Object* liveObjects() { return liveHead; }
int32_t liveObjectCount() { return liveCount; }

void setRaiseHook(RaiseHook hook) { raiseHook = hook; }

// The hook is used only when both it and the built-in class exist.
void raiseNew(const char* exceptionClassName) {
  ClassRecord* c = builtinClass(exceptionClassName);
  if (raiseHook && c) {
    raiseHook(c);
    return;
  }
  // Without a way to raise it, the exception is named in a report instead.
  failedAssertion(internalCheck(exceptionClassName, 0));
}

}  // namespace zv

using namespace zv;

// C entry points for image code; the lock variants return their argument, so a call can stand
// where the pointer is used.
extern "C" Object* RuntimeLockObject(Object* o) {
  lockObject(o);
  return o;
}
extern "C" void RuntimeUnlockObject(Object* o) { unlockObject(o); }
extern "C" Object* ZOVALockObject(Object* o) {
  lockObject(o);
  return o;
}
extern "C" void ZOVAUnlockObject(Object* o) { unlockObject(o); }
