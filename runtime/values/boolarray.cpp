/*
 * Implements the Boolean array services over one block behind a handle: its first 4 bytes hold the
 * count and the bytes after it hold one 0 or 1 flag per element. Create allocates the block
 * zeroed, sized exactly for the bound. Append and Insert make room through roomForOneMore, which
 * grows the block ahead of need. Redim only changes the count and grows the block when it must,
 * and it never shrinks it. Each step keeps every byte past the count at zero, so later growth
 * exposes zeros.
 */
#include "values/boolarray.h"

#include <cstring>

#include "base/memory.h"
#include "base/platform.h"
#include "objects/object.h"

using zv::StorageHandle;

namespace {

int32_t countOf(const StorageHandle* a) {
  int32_t count;
  std::memcpy(&count, a->bytes, 4);
  return count;
}

void setCount(StorageHandle* a, int32_t count) { std::memcpy(a->bytes, &count, 4); }

uint8_t* elements(StorageHandle* a) { return a->bytes + 4; }

// A Boolean arrives in the low byte of its argument word; the rest of the
// word is not the image's to vouch for.
uint8_t flag(int32_t value) { return (value & 0xFF) ? 1 : 0; }

// Moves the block to one of exactly `size` bytes, zero beyond the old ones.
void resizeBlock(StorageHandle* a, int64_t size) {
  // The new block is exactly `size` bytes: min(old, new) bytes are copied and the remainder is
  // zero-filled, so spare bytes stay zero.
  if (size > INT32_MAX - 64) zv::sys::outOfMemory();
  auto* bytes = static_cast<uint8_t*>(zv::allocate(int32_t(size)));
  const int32_t kept = a->size < size ? a->size : int32_t(size);
  std::memcpy(bytes, a->bytes, size_t(kept));
  std::memset(bytes + kept, 0, size_t(size - kept));
  zv::release(a->bytes, a->size);
  a->bytes = bytes;
  a->size = int32_t(size);
}

// Room for one more element, grown ahead so that appending n elements
// copies O(n) bytes in all.
void roomForOneMore(StorageHandle* a) {
  const int32_t count = countOf(a);
  if (count == INT32_MAX) zv::sys::outOfMemory();
  // Example: with count 100 and size 104, one more flag needs 105 bytes, so the block grows by
  // max(count/2, 16) = 50 to 155 bytes. If that would pass the limit, it grows to the exact need
  // instead.
  if (int64_t(4) + count + 1 <= a->size) return;
  const int64_t ahead = count / 2 > 16 ? count / 2 : 16;
  int64_t size = int64_t(4) + count + 1 + ahead;
  if (size > INT32_MAX - 64) size = int64_t(4) + count + 1;
  resizeBlock(a, size);
}

// `last` is the highest index accepted: count-1 for read, write and remove, but count for insert.
// A null handle raises NilObjectException instead.
bool indexAllowed(StorageHandle* a, int32_t i, int32_t last) {
  if (a && i >= 0 && i <= last) return true;
  zv::raiseNew(a ? "OutOfBoundsException" : "NilObjectException");
  return false;
}

// Bounds are kept within -1 .. INT32_MAX-1 so that bound+1, the count, always fits in int32.
int32_t clampBound(int32_t bound) { return bound < -1 ? -1 : bound == INT32_MAX ? INT32_MAX - 1 : bound; }

}  // namespace

extern "C" {

StorageHandle* RuntimeCreateFastBooleanArray(int32_t bound) {
  // A bound below -1 becomes -1, giving a 4-byte block with count 0.
  const int64_t size = int64_t(4) + clampBound(bound) + 1;
  if (size > INT32_MAX - 64) zv::sys::outOfMemory();
  auto* a = static_cast<StorageHandle*>(zv::allocate(int32_t(sizeof(StorageHandle))));
  a->size = int32_t(size);
  a->bytes = static_cast<uint8_t*>(zv::allocate(a->size));
  std::memset(a->bytes, 0, size_t(a->size));
  setCount(a, int32_t(size - 4));
  return a;
}

int32_t RuntimeFastArrayUBound(StorageHandle* a) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return -1;
  }
  return countOf(a) - 1;
}

int32_t RuntimeFastReadBoolArray(StorageHandle* a, int32_t i) {
  if (!indexAllowed(a, i, a ? countOf(a) - 1 : -1)) return 0;
  return elements(a)[i];
}

void RuntimeFastWriteBoolArray(StorageHandle* a, int32_t i, int32_t value) {
  if (!indexAllowed(a, i, a ? countOf(a) - 1 : -1)) return;
  elements(a)[i] = flag(value);
}

void RuntimeRedimFastBoolArray(StorageHandle* a, int32_t bound) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return;
  }
  const int32_t count = countOf(a), wanted = clampBound(bound) + 1;
  // Zeroing the dropped tail keeps the spare bytes zero, because the block itself is not shrunk.
  if (wanted < count) std::memset(elements(a) + wanted, 0, size_t(count - wanted));
  if (int64_t(4) + wanted > a->size) resizeBlock(a, int64_t(4) + wanted);
  setCount(a, wanted);
}

void RuntimeFastBooleanArrayAppend(StorageHandle* a, int32_t value) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return;
  }
  roomForOneMore(a);
  const int32_t count = countOf(a);
  elements(a)[count] = flag(value);
  setCount(a, count + 1);
}

// Unlike the general arrays, an index equal to the count appends.
void RuntimeFastBooleanArrayInsert(StorageHandle* a, int32_t i, int32_t value) {
  if (!indexAllowed(a, i, a ? countOf(a) : -1)) return;
  roomForOneMore(a);
  const int32_t count = countOf(a);
  // Shifts the count-i flags at and after i up one byte. When i equals count this moves nothing
  // and appends.
  std::memmove(elements(a) + i + 1, elements(a) + i, size_t(count - i));
  elements(a)[i] = flag(value);
  setCount(a, count + 1);
}

void RuntimeFastBooleanArrayRemove(StorageHandle* a, int32_t i) {
  if (!indexAllowed(a, i, a ? countOf(a) - 1 : -1)) return;
  const int32_t count = countOf(a);
  std::memmove(elements(a) + i, elements(a) + i + 1, size_t(count - i - 1));
  // Clears the vacated last byte so the byte past the new count is zero.
  elements(a)[count - 1] = 0;
  setCount(a, count - 1);
}

void RuntimeDisposeFastBooleanArray(StorageHandle* a) {
  if (!a) return;
  zv::release(a->bytes, a->size);
  zv::release(a, int32_t(sizeof(StorageHandle)));
}

}  // extern "C"
