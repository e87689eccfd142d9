// Boolean arrays: one flat, one-dimensional block {count, then count bytes
// of 0 or 1} behind a handle, so the block can move as it grows while the
// image keeps the handle.  The allocation may hold spare bytes beyond the
// count, always zero.  Indexes outside the bounds raise OutOfBoundsException
// and change nothing.
#pragma once
#include <cstdint>

#include "base/elementvector.h"

extern "C" {
zv::StorageHandle* RuntimeCreateFastBooleanArray(int32_t bound);
int32_t RuntimeFastArrayUBound(zv::StorageHandle* a);
int32_t RuntimeFastReadBoolArray(zv::StorageHandle* a, int32_t i);
void RuntimeFastWriteBoolArray(zv::StorageHandle* a, int32_t i, int32_t value);
void RuntimeRedimFastBoolArray(zv::StorageHandle* a, int32_t bound);
void RuntimeFastBooleanArrayAppend(zv::StorageHandle* a, int32_t value);
void RuntimeFastBooleanArrayInsert(zv::StorageHandle* a, int32_t i, int32_t value);
void RuntimeFastBooleanArrayRemove(zv::StorageHandle* a, int32_t i);
void RuntimeDisposeFastBooleanArray(zv::StorageHandle* a);
}
