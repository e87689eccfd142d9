// The element vector: the growable list of fixed-size elements behind
// arrays, collections and the runtime's other lists.
//
// The storage is a handle {bytes, size}, absent until something is stored,
// so a declared but unwritten list costs one small record.  Elements past the
// count are always zero, so growing the count needs no second fill.  Sizes
// are computed in 64 bits: a size no 32-bit process could hold is the
// out-of-memory stop, never a short block written past its end.  Indexes out
// of range are failed assertions ("array") and leave the vector unchanged.
#pragma once
#include <cstdint>

#include "base/assertion.h"

namespace zv {

struct StorageHandle {
  uint8_t* bytes;
  int32_t size;
};

struct ElementVector {
  StorageHandle* storage;  // null while nothing was ever stored
  int32_t count;
  int32_t capacity;
  int32_t elementSize;  // 4, or 8 for double-precision numbers
};

void vectorInit(ElementVector* v, int32_t elementSize);

// count becomes n; new elements are zero.  The storage grows ahead of a
// string of small steps so that filling a list upwards copies little.
void vectorResize(ElementVector* v, int32_t n);

// Makes room at i (0 <= i <= count), growing the capacity by at least 16,
// and copies the element there.
void vectorInsert(ElementVector* v, int32_t i, const void* element);
void vectorRemove(ElementVector* v, int32_t i);

// The report of an element that cannot be reached: an index out of range,
// or an array element of the wrong size.  The line tells 8-byte elements
// from 4-byte ones.
inline constexpr AssertionSite kWordElementAccess = internalCheck("array", 67);
inline constexpr AssertionSite kDoubleElementAccess = internalCheck("array", 81);
constexpr const AssertionSite& elementAccess(int32_t elementSize) {
  return elementSize == 8 ? kDoubleElementAccess : kWordElementAccess;
}

// The element at i, or null (and a failed assertion) outside 0 .. count - 1.
uint8_t* vectorAt(ElementVector* v, int32_t i);

// Gives back the storage; the vector is empty afterwards.
void vectorFree(ElementVector* v);

}  // namespace zv
