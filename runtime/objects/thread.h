// Thread, Semaphore and CriticalSection: image code on operating-system
// threads, and the locks it guards shared data with.
//
// A Thread runs its Run handler on a thread of its own.  The runtime keeps
// one reference to a running Thread; since reference counts are the main
// thread's and unlocked, the worker does not release it itself: it hands
// the object to the main thread, which releases it when it next dispatches
// (releaseFinishedThreads).
//
// The platform below (thread_win.cpp, and thread_host.cpp for the native
// tests) starts threads, wakes the main thread, and provides the system
// semaphore and critical section.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

struct ThreadObject {
  Object header;
  int32_t started;    // set while Run executes (a byte in a 32-bit slot)
  uint32_t threadId;  // 0 before the first Run
};
static_assert(sizeof(void*) != 4 || sizeof(ThreadObject) == 32, "images compile field offsets against this layout");

struct SemaphoreObject {
  Object header;
  void* handle;
};
static_assert(sizeof(void*) != 4 || sizeof(SemaphoreObject) == 28, "images compile field offsets against this layout");

constexpr int kCriticalSectionBytes = 24;
struct CriticalSectionObject {
  Object header;
  alignas(4) uint8_t section[kCriticalSectionBytes];
};
static_assert(sizeof(void*) != 4 || sizeof(CriticalSectionObject) == 48,
              "images compile field offsets against this layout");

// Releases the Threads whose Run has ended; main thread only.  The count of
// those released.
int releaseFinishedThreads();

void constructSemaphore(Object* o, ClassRecord*);
void destroySemaphore(Object* o, ClassRecord*);
void constructCriticalSection(Object* o, ClassRecord*);
void destroyCriticalSection(Object* o, ClassRecord*);

// What the platform provides.
namespace threads {
// Called on the main thread before a thread starts: whatever waking it
// later needs.
void prepareWake();
// Starts body(argument) at once on a new thread; false if none could be made.
bool start(void (*body)(void*), void* argument, uint32_t* id);
// From any thread: have the main thread call releaseFinishedThreads soon.
void wakeMainThread();
void* newSemaphore();  // initial and maximum count 1
void deleteSemaphore(void* s);
void waitSemaphore(void* s);
void releaseSemaphore(void* s);
void initSection(uint8_t* storage);
void deleteSection(uint8_t* storage);
void enterSection(uint8_t* storage);
void leaveSection(uint8_t* storage);
}  // namespace threads

}  // namespace zv

extern "C" {
void threadRun(zv::ThreadObject* t);
uint32_t threadID(zv::ThreadObject* t);
void semaphore_signal(zv::SemaphoreObject* s);
void semaphore_release(zv::SemaphoreObject* s);
void criticalsection_enter(zv::CriticalSectionObject* c);
void criticalsection_leave(zv::CriticalSectionObject* c);
}
