#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <new>

#include "objects/thread.h"

namespace zv::threads {

namespace {

struct Start {
  void (*body)(void*);
  void* argument;
};

void* threadEntry(void* parameter) {
  Start start = *static_cast<Start*>(parameter);
  delete static_cast<Start*>(parameter);
  start.body(start.argument);
  return nullptr;
}

// The system semaphore's rules: a count of at most 1, and a release beyond
// it fails.
struct Semaphore {
  std::mutex lock;
  std::condition_variable freed;
  int count = 1;
};

static_assert(sizeof(pthread_mutex_t) <= kCriticalSectionBytes, "the section lives inside the object");
pthread_mutex_t* mutexIn(uint8_t* storage) { return reinterpret_cast<pthread_mutex_t*>(storage); }

}  // namespace

// The native build has no loop to wake: its callers release finished
// threads themselves.
void prepareWake() {}
void wakeMainThread() {}

bool start(void (*body)(void*), void* argument, uint32_t* id) {
  auto* s = new Start{body, argument};
  pthread_t thread;
  if (pthread_create(&thread, nullptr, threadEntry, s) != 0) {
    delete s;
    return false;
  }
  __atomic_store_n(id, uint32_t(thread), __ATOMIC_RELEASE);
  pthread_detach(thread);
  return true;
}

void* newSemaphore() { return new Semaphore; }
void deleteSemaphore(void* s) { delete static_cast<Semaphore*>(s); }
void waitSemaphore(void* s) {
  auto* semaphore = static_cast<Semaphore*>(s);
  std::unique_lock<std::mutex> hold(semaphore->lock);
  semaphore->freed.wait(hold, [&] { return semaphore->count > 0; });
  --semaphore->count;
}
void releaseSemaphore(void* s) {
  auto* semaphore = static_cast<Semaphore*>(s);
  std::lock_guard<std::mutex> hold(semaphore->lock);
  if (semaphore->count > 0) return;
  ++semaphore->count;
  semaphore->freed.notify_one();
}

// Critical sections may be entered again by the thread that holds them.
void initSection(uint8_t* storage) {
  pthread_mutexattr_t recursive;
  pthread_mutexattr_init(&recursive);
  pthread_mutexattr_settype(&recursive, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutexIn(storage), &recursive);
  pthread_mutexattr_destroy(&recursive);
}
void deleteSection(uint8_t* storage) { pthread_mutex_destroy(mutexIn(storage)); }
void enterSection(uint8_t* storage) { pthread_mutex_lock(mutexIn(storage)); }
void leaveSection(uint8_t* storage) { pthread_mutex_unlock(mutexIn(storage)); }

}  // namespace zv::threads
