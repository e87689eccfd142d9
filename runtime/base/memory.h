// The memory service: every language object, runtime record, node and buffer
// comes from here.
//
// Two tiers.  Requests of 1 to 252 bytes are rounded up to whole 32-bit
// words and served from 63 per-size free lists, cut from 8,192-byte chunks
// of the general heap: the main thread's lists need no lock, other threads
// share lists under the memory lock.  Larger requests go to the general heap
// itself, which is safe for threads on its own.  The caller gives back the size it asked for.  Record storage
// puts a size and a guard word in front of the block and checks the guard
// when the record is released.
#pragma once
#include <cstdint>

namespace zv {

constexpr int32_t kSmallBlockLimit = 252;  // 63 words
constexpr int32_t kChunkSize = 8192;
constexpr uint32_t kRecordGuard = 0xDEADBEEF;
constexpr uint32_t kRecordFreed = 0xDEADDEAD;

// Null for size <= 0.  Out of memory: null with mayFail, otherwise the
// out-of-memory stop.
void* allocate(int32_t size, bool mayFail = false);
void release(void* block, int32_t size);

// Guarded runtime records.  Releasing a record whose guard was overwritten is
// reported as a failed assertion ("dump", line 64) and the record is freed.
void* allocateRecord(int32_t size);
void releaseRecord(void* block);

// The sum of the sizes asked for by the small blocks now in use.
int32_t smallBytesInUse();

// Whether a request of this size is served by the small-block tier.
constexpr bool isSmallBlock(int32_t size) { return size > 0 && size <= kSmallBlockLimit; }

}  // namespace zv
