#include "base/memory.h"

#include "base/assertion.h"
#include "base/platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ASAN 1
#endif
#endif
#ifdef ZV_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)0)
#define UNPOISON(p, n) ((void)0)
#endif

namespace zv {

namespace {

struct FreeBlock {
  FreeBlock* next;
};

// Free lists by size in words, and the chunk that new blocks are cut from.
struct Arena {
  FreeBlock* lists[kSmallBlockLimit / 4 + 1];
  char* cursor;
  uint32_t left;
  int32_t inUse;  // requested bytes of the blocks taken here and not given back here
};

// The main thread, where nearly every allocation happens, has an arena of
// its own that needs no lock; every other thread shares one under the
// memory lock.  A block may be given back to either arena: they hold blocks
// of the same sizes cut from the same heap.
Arena mainArena, sharedArena;
const uint32_t mainThread = sys::currentThreadId();

struct RecordHeader {
  uint32_t size;
  uint32_t guard;
};
static_assert(sizeof(RecordHeader) == 8);

constexpr AssertionSite kRecordGuardOverwritten = internalCheck("dump", 64);

void* cut(Arena& a, int32_t size) {
  const uint32_t words = (uint32_t(size) + 3) >> 2;
  FreeBlock* block = a.lists[words];
  if (block) {
    UNPOISON(block, words * 4);
    a.lists[words] = block->next;
    a.inUse += size;
    return block;
  }
  const uint32_t bytes = words * 4;
  if (a.left < bytes) {
    char* chunk = static_cast<char*>(sys::heapAllocate(kChunkSize));
    if (!chunk) return nullptr;
    POISON(chunk, kChunkSize);
    a.cursor = chunk;
    a.left = kChunkSize;
  }
  void* p = a.cursor;
  a.cursor += bytes;
  a.left -= bytes;
  a.inUse += size;
  UNPOISON(p, bytes);
  return p;
}

void giveBack(Arena& a, void* block, int32_t size) {
  const uint32_t words = (uint32_t(size) + 3) >> 2;
  FreeBlock* b = static_cast<FreeBlock*>(block);
  b->next = a.lists[words];
  a.lists[words] = b;
  POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), words * 4 - sizeof(FreeBlock));
  a.inUse -= size;
}

}  // namespace

void* allocate(int32_t size, bool mayFail) {
  if (size <= 0) return nullptr;
  void* p;
  if (size > kSmallBlockLimit) {
    p = sys::heapAllocate(uint32_t(size));  // the heap keeps its own lock
  } else if (sys::currentThreadId() == mainThread) {
    p = cut(mainArena, size);
  } else {
    sys::lockMemory();
    p = cut(sharedArena, size);
    sys::unlockMemory();
  }
  if (!p && !mayFail) sys::outOfMemory();
  return p;
}

void release(void* block, int32_t size) {
  if (!block) return;
  if (size <= 0 || size > kSmallBlockLimit) {
    sys::heapRelease(block);
  } else if (sys::currentThreadId() == mainThread) {
    giveBack(mainArena, block, size);
  } else {
    sys::lockMemory();
    giveBack(sharedArena, block, size);
    sys::unlockMemory();
  }
}

void* allocateRecord(int32_t size) {
  if (size <= 0) return nullptr;
  if (size > INT32_MAX - int32_t(sizeof(RecordHeader))) sys::outOfMemory();
  auto* h = static_cast<RecordHeader*>(allocate(size + int32_t(sizeof(RecordHeader))));
  h->size = uint32_t(size);
  h->guard = kRecordGuard;
  return h + 1;
}

void releaseRecord(void* block) {
  if (!block) return;
  RecordHeader* h = static_cast<RecordHeader*>(block) - 1;
  if (h->guard != kRecordGuard) failedAssertion(kRecordGuardOverwritten);
  h->guard = kRecordFreed;
  release(h, int32_t(h->size) + int32_t(sizeof(RecordHeader)));
}

int32_t smallBytesInUse() {
  sys::lockMemory();
  const int32_t n = mainArena.inUse + sharedArena.inUse;
  sys::unlockMemory();
  return n;
}

}  // namespace zv
