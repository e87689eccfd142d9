/*
 * Implements the Thread, Semaphore and CriticalSection calls that images make. threadRun takes a
 * reference for the run and starts runThread on a platform thread. runThread calls the class's Run
 * handler, clears started, queues the object on finished under finishedLock, and wakes the main
 * thread. releaseFinishedThreads drains that queue on the main thread and drops those references.
 * Semaphore and section calls forward to the threads platform functions, and a null object raises
 * NilObjectException.
 */
#include "objects/thread.h"

#include <mutex>
#include <vector>

#include "objects/hooks.h"
#include "objects/objectclasses.h"

namespace zv {

namespace {
std::mutex finishedLock;
std::vector<ThreadObject*> finished;

void runThread(void* argument) {
  auto* t = static_cast<ThreadObject*>(argument);
  // Without a Run handler the thread ends at once and still goes through the hand-back below.
  if (void* run = findEventHandler(&t->header, events::Thread_Run)) callHandler(run, &t->header);
  // Cleared before queueing, so a threadRun that comes after Run has ended may start again even
  // while the previous reference is still waiting to be released.
  __atomic_store_n(&t->started, 0, __ATOMIC_RELEASE);
  {
    std::lock_guard<std::mutex> hold(finishedLock);
    finished.push_back(t);
  }
  threads::wakeMainThread();
}

bool nil(const void* o) {
  if (o) return false;
  raiseNew("NilObjectException");
  return true;
}
}  // namespace

int releaseFinishedThreads() {
  std::vector<ThreadObject*> done;
  {
    std::lock_guard<std::mutex> hold(finishedLock);
    // Swapping takes the whole queue in one short hold. unlockObject, which may destroy the
    // object, then runs without finishedLock, so workers are never blocked on it.
    done.swap(finished);
  }
  for (ThreadObject* t : done) unlockObject(&t->header);
  return int(done.size());
}

void constructSemaphore(Object* o, ClassRecord*) {
  reinterpret_cast<SemaphoreObject*>(o)->handle = threads::newSemaphore();
}

void destroySemaphore(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<SemaphoreObject*>(o);
  // The handle is null if newSemaphore gave none. Clearing it afterwards makes a second destroy do
  // nothing.
  if (s->handle) threads::deleteSemaphore(s->handle);
  s->handle = nullptr;
}

void constructCriticalSection(Object* o, ClassRecord*) {
  threads::initSection(reinterpret_cast<CriticalSectionObject*>(o)->section);
}

void destroyCriticalSection(Object* o, ClassRecord*) {
  threads::deleteSection(reinterpret_cast<CriticalSectionObject*>(o)->section);
}

}  // namespace zv

using namespace zv;

extern "C" void threadRun(ThreadObject* t) {
  if (nil(t)) return;
  // A Thread whose Run is still executing is not started twice.
  if (__atomic_exchange_n(&t->started, 1, __ATOMIC_ACQ_REL)) return;
  // The wake path is prepared on the calling thread before the worker exists, so the worker can
  // never finish before it is ready. lockObject is the running thread's reference, and
  // releaseFinishedThreads gives it back.
  threads::prepareWake();
  lockObject(&t->header);
  // If no thread could be made, both steps are undone: started returns to 0 and the reference is
  // dropped.
  if (!threads::start(runThread, t, &t->threadId)) {
    t->started = 0;
    unlockObject(&t->header);
  }
}

extern "C" uint32_t threadID(ThreadObject* t) {
  return nil(t) ? 0 : __atomic_load_n(&t->threadId, __ATOMIC_ACQUIRE);
}

extern "C" void semaphore_signal(SemaphoreObject* s) {
  // Blocks until the semaphore's single count is free and takes it. A null handle does nothing.
  if (!nil(s) && s->handle) threads::waitSemaphore(s->handle);
}

extern "C" void semaphore_release(SemaphoreObject* s) {
  if (!nil(s) && s->handle) threads::releaseSemaphore(s->handle);
}

extern "C" void criticalsection_enter(CriticalSectionObject* c) {
  if (!nil(c)) threads::enterSection(c->section);
}

extern "C" void criticalsection_leave(CriticalSectionObject* c) {
  if (!nil(c)) threads::leaveSection(c->section);
}
