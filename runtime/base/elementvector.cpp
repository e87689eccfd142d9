/*
 * Implements the element vector on top of the memory service. Every growth allocates a whole new
 * block, copies the kept bytes, zeroes the rest and releases the old block, which keeps the
 * elements past the count zero. Resize grows ahead by half the capacity, or by at least 16; insert
 * grows by exactly 16 when full. An index out of range reports through a fixed assertion site and
 * returns before anything changes.
 */
#include "base/elementvector.h"

#include <cstring>

#include "base/assertion.h"
#include "base/memory.h"
#include "base/platform.h"

namespace zv {

namespace {

constexpr int32_t kGrowth = 16;

constexpr AssertionSite kWordElementInsert = internalCheck("array", 131);
constexpr AssertionSite kDoubleElementInsert = internalCheck("array", 156);
constexpr AssertionSite kElementRemove = internalCheck("array", 167);

// The product is computed in 64 bits, so 2^30 elements of 8 bytes reach the out-of-memory stop
// instead of wrapping to a small size. A negative count also stops there.
int32_t storageBytes(int64_t elements, int32_t elementSize) {
  const int64_t bytes = elements * elementSize;
  if (elements < 0 || bytes > INT32_MAX - 64) sys::outOfMemory();
  return int32_t(bytes);
}

// The handle is created on first use. Only min(old size, new size) bytes are copied, and the old
// block is released with the size it was allocated with, as the memory service requires.
void reserve(ElementVector* v, int64_t elements) {
  const int32_t size = storageBytes(elements, v->elementSize);
  if (!v->storage) {
    v->storage = static_cast<StorageHandle*>(allocate(int32_t(sizeof(StorageHandle))));
    v->storage->bytes = nullptr;
    v->storage->size = 0;
  }
  StorageHandle* h = v->storage;
  uint8_t* bytes = static_cast<uint8_t*>(allocate(size));
  const int32_t kept = h->size < size ? h->size : size;
  if (kept) std::memcpy(bytes, h->bytes, size_t(kept));
  std::memset(bytes + kept, 0, size_t(size - kept));
  if (h->bytes) release(h->bytes, h->size);
  h->bytes = bytes;
  h->size = size;
  v->capacity = int32_t(elements);
}

void growFor(ElementVector* v, int32_t n) {
  if (n <= v->capacity) return;
  // For a capacity of 40 the target is 60; for 10 it is 26. A request for n = 100 raises the
  // target to 100.
  int64_t want = int64_t(v->capacity) + (v->capacity / 2 > kGrowth ? v->capacity / 2 : kGrowth);
  if (want < n) want = n;
  // If growing ahead would pass the limit, only n is asked for. storageBytes still stops if n
  // itself does not fit.
  if (want * v->elementSize > INT32_MAX - 64) want = n;  // ahead only while it fits
  reserve(v, want);
}

}  // namespace

void vectorInit(ElementVector* v, int32_t elementSize) {
  v->storage = nullptr;
  v->count = 0;
  v->capacity = 0;
  v->elementSize = elementSize;
}

void vectorResize(ElementVector* v, int32_t n) {
  if (n < 0) n = 0;
  if (n > v->count) {
    growFor(v, n);
  } else if (n < v->count) {
    // Shrinking zeroes the dropped tail so that a later growth reads zeros. Storage exists here
    // because the count is above zero.
    std::memset(v->storage->bytes + int64_t(n) * v->elementSize, 0,
                size_t(int64_t(v->count - n) * v->elementSize));
  }
  v->count = n;
}

void vectorInsert(ElementVector* v, int32_t i, const void* element) {
  if (i < 0 || i > v->count) {
    // The report site depends on the element size, so reports for 8-byte and 4-byte vectors can be
    // told apart.
    failedAssertion(v->elementSize == 8 ? kDoubleElementInsert : kWordElementInsert);
    return;
  }
  if (v->count == INT32_MAX) sys::outOfMemory();
  if (v->count == v->capacity) reserve(v, int64_t(v->capacity) + kGrowth);
  uint8_t* at = v->storage->bytes + int64_t(i) * v->elementSize;
  // memmove is used because the source and destination overlap when elements are shifted up one
  // place.
  std::memmove(at + v->elementSize, at, size_t(int64_t(v->count - i) * v->elementSize));
  std::memcpy(at, element, size_t(v->elementSize));
  v->count++;
}

void vectorRemove(ElementVector* v, int32_t i) {
  if (i < 0 || i >= v->count) {
    failedAssertion(kElementRemove);
    return;
  }
  uint8_t* at = v->storage->bytes + int64_t(i) * v->elementSize;
  std::memmove(at, at + v->elementSize, size_t(int64_t(v->count - i - 1) * v->elementSize));
  v->count--;
  // Clears the slot freed at the end, keeping the zero-past-count rule.
  std::memset(v->storage->bytes + int64_t(v->count) * v->elementSize, 0, size_t(v->elementSize));
}

uint8_t* vectorAt(ElementVector* v, int32_t i) {
  if (i < 0 || i >= v->count) {
    failedAssertion(elementAccess(v->elementSize));
    return nullptr;
  }
  return v->storage->bytes + int64_t(i) * v->elementSize;
}

void vectorFree(ElementVector* v) {
  if (v->storage) {
    if (v->storage->bytes) release(v->storage->bytes, v->storage->size);
    release(v->storage, int32_t(sizeof(StorageHandle)));
  }
  // The element size is kept, so the freed vector can be used again.
  vectorInit(v, v->elementSize);
}

}  // namespace zv
