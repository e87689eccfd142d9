/*
 * Hands out memory under the memory lock in two tiers. Requests of up to kSmallBlockLimit bytes
 * are rounded up to whole 4-byte words. They are taken from the free list for that word count, or
 * cut from a chunk obtained from sys::heapAllocate. Larger requests go to the system heap. Chunks
 * are never given back: release pushes small blocks onto their list, so it must be given the size
 * that was allocated. Records carry an 8-byte size-and-guard header.
 */
#include "memory.h"

#include "assertion.h"
#include "platform.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__)
#define ZV_ASAN 1
#elif __has_feature(address_sanitizer)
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

// Entry n heads the list of free n-word blocks.
FreeBlock* freeLists[kSmallBlockLimit / 4 + 1];  // index: size in words
char* chunkCursor;
uint32_t chunkLeft;
int32_t smallInUse;

struct RecordHeader {
  uint32_t size;
  uint32_t guard;
};
static_assert(sizeof(RecordHeader) == 8);

// Under the memory lock.
void* cutSmallBlock(uint32_t words) {
  FreeBlock* block = freeLists[words];
  if (block) {
    UNPOISON(block, words * 4);
    freeLists[words] = block->next;
    return block;
  }
  const uint32_t bytes = words * 4;
  // When the chunk's tail is too small, a fresh chunk replaces it and the old tail stays unused.
  if (chunkLeft < bytes) {
    char* chunk = static_cast<char*>(sys::heapAllocate(kChunkSize));
    if (!chunk) return nullptr;
    POISON(chunk, kChunkSize);
    chunkCursor = chunk;
    chunkLeft = kChunkSize;
  }
  void* p = chunkCursor;
  chunkCursor += bytes;
  chunkLeft -= bytes;
  UNPOISON(p, bytes);
  return p;
}

}  // namespace

void* allocate(int32_t size, bool mayFail) {
  if (size <= 0) return nullptr;
  void* p;
  sys::lockMemory();
  if (size <= kSmallBlockLimit) {
    // Rounds up to words: 10 bytes gives (10+3)>>2 = 3 words, a 12-byte block, yet the requested
    // 10, not 12, is added to smallInUse.
    p = cutSmallBlock((uint32_t(size) + 3) >> 2);
    if (p) smallInUse += size;
  } else {
    p = sys::heapAllocate(uint32_t(size));
  }
  sys::unlockMemory();
  if (!p && !mayFail) sys::outOfMemory();
  return p;
}

void release(void* block, int32_t size) {
  if (!block) return;
  sys::lockMemory();
  if (size > 0 && size <= kSmallBlockLimit) {
    const uint32_t words = (uint32_t(size) + 3) >> 2;
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = freeLists[words];
    freeLists[words] = b;
    POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), words * 4 - sizeof(FreeBlock));
    smallInUse -= size;
  } else {
    sys::heapRelease(block);
  }
  sys::unlockMemory();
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
  if (h->guard != kRecordGuard) failedAssertion(4, 4, "dump", 64);
  h->guard = kRecordFreed;
  // Freed even when the guard check fails, with the header's size plus 8, so the same small list
  // is found as at allocation.
  release(h, int32_t(h->size) + int32_t(sizeof(RecordHeader)));
}

int32_t smallBytesInUse() {
  sys::lockMemory();
  int32_t n = smallInUse;
  sys::unlockMemory();
  return n;
}

}  // namespace zv
