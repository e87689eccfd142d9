// The host build's operating system: the C library and std::mutex.
#include "base/platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zv::sys {

// The mutex is recursive, so a thread that already holds the memory lock can take it again without
// deadlocking.
static std::recursive_mutex memoryLock;

void* heapAllocate(size_t size) { return std::malloc(size); }
void heapRelease(void* block) { std::free(block); }
void lockMemory() { memoryLock.lock(); }
void unlockMemory() { memoryLock.unlock(); }

uint32_t currentThreadId() {
  static std::atomic<uint32_t> nextId{1};
  // Each thread gets its number on its first call, counting from 1; a number is never handed out
  // twice.
  thread_local const uint32_t id = nextId++;
  return id;
}

double preciseSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint32_t milliseconds() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, which gives the wrap at 2^32.
  return static_cast<uint32_t>(
      duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool askContinue(const char* text) {
  std::fprintf(stderr, "MessageBox: %s\n", text);
  // The answer is always OK, so a host run carries on past every failed assertion.
  return true;
}

void showMessage(const char* text) { std::fprintf(stderr, "MessageBox \"Message\": %s\n", text); }

void writeDebugString(const char*) {}  // no debugger listens natively

void outOfMemory() {
  std::fprintf(stderr, "This application has run out of memory and must quit now.\n");
  runProcessEndHandlers();
  // _Exit skips atexit handlers and static destructors, which is why the process-end handlers are
  // run just before it.
  std::_Exit(0);
}

void endProcess() {
  runProcessEndHandlers();
  std::_Exit(0);
}

}  // namespace zv::sys
