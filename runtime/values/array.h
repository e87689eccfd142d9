// The language's general arrays: 1 to 20 dimensions of 32-bit integers,
// singles, doubles, STRINGs or object references, stored lazily.
//
// The top vector holds the first dimension: values for a one-dimensional
// array, otherwise pointers to the vectors of the next dimension, null where
// nothing was stored.  Reading what was never written yields the type's
// default and stores nothing.  The record does not know its element type:
// the image calls the services of the declared type, and a vector takes the
// element size of the first service that stores into it.
//
// Every index outside 0 .. the bound of its dimension raises
// OutOfBoundsException and does nothing else; when the raise returns (no
// exception layer installed), the services return the default.
#pragma once
#include <cstdint>

#include "base/elementvector.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

constexpr int32_t kMaxDimensions = 20;

struct ArrayRecord {
  ElementVector top;
  int32_t dimensions;
  int32_t bounds[kMaxDimensions];
  int32_t level;           // during a multi-index access: the dimension whose index comes next
  ElementVector* access;   // the vector reached so far, null when the path is not stored
};

// A multi-index access whose index was refused: later steps do nothing.
constexpr int32_t kAccessRefused = -1;

}  // namespace zv

extern "C" {
zv::ArrayRecord* RuntimeCreateArray();
void RuntimeArrayCreateAddIndex(zv::ArrayRecord* a, int32_t low, int32_t high);
int32_t RuntimeUBound(zv::ArrayRecord* a);
void RuntimeRedimIntArrayLevel(zv::ArrayRecord* a, int32_t dimension, int32_t bound);
void RuntimeRedimStringArrayLevel(zv::ArrayRecord* a, int32_t dimension, int32_t bound);
void RuntimeRedimObjectArrayLevel(zv::ArrayRecord* a, int32_t dimension, int32_t bound);
void RuntimeDisposeIntArray(zv::ArrayRecord* a);
void RuntimeDisposeStringArray(zv::ArrayRecord* a);
void RuntimeDisposeObjectArray(zv::ArrayRecord* a);

int32_t RuntimeDirectReadIntArray(zv::ArrayRecord* a, int32_t i);
float RuntimeDirectReadSingleArray(zv::ArrayRecord* a, int32_t i);
double RuntimeDirectReadDoubleArray(zv::ArrayRecord* a, int32_t i);
zv::STRING RuntimeDirectReadStringArray(zv::ArrayRecord* a, int32_t i);
zv::Object* RuntimeDirectReadObjectArray(zv::ArrayRecord* a, int32_t i);
void RuntimeDirectWriteIntArray(zv::ArrayRecord* a, int32_t i, int32_t value);
void RuntimeDirectWriteSingleArray(zv::ArrayRecord* a, int32_t i, double value);
void RuntimeDirectWriteDoubleArray(zv::ArrayRecord* a, int32_t i, double value);
void RuntimeDirectWriteStringArray(zv::ArrayRecord* a, int32_t i, zv::STRING value);
void RuntimeDirectWriteObjectArray(zv::ArrayRecord* a, int32_t i, zv::Object* value);

void RuntimeArrayStartReadAccess(zv::ArrayRecord* a, int32_t i);
void RuntimeArrayStartWriteAccess(zv::ArrayRecord* a, int32_t i);
void RuntimeArrayAddReadIndex(zv::ArrayRecord* a, int32_t i);
void RuntimeArrayAddWriteIndex(zv::ArrayRecord* a, int32_t i);
int32_t RuntimeReadIntArray(zv::ArrayRecord* a, int32_t i);
float RuntimeReadSingleArray(zv::ArrayRecord* a, int32_t i);
double RuntimeReadDoubleArray(zv::ArrayRecord* a, int32_t i);
zv::STRING RuntimeReadStringArray(zv::ArrayRecord* a, int32_t i);
zv::Object* RuntimeReadObjectArray(zv::ArrayRecord* a, int32_t i);
void RuntimeWriteIntArray(zv::ArrayRecord* a, int32_t i, int32_t value);
void RuntimeWriteSingleArray(zv::ArrayRecord* a, int32_t i, double value);
void RuntimeWriteDoubleArray(zv::ArrayRecord* a, int32_t i, double value);
void RuntimeWriteStringArray(zv::ArrayRecord* a, int32_t i, zv::STRING value);
void RuntimeWriteObjectArray(zv::ArrayRecord* a, int32_t i, zv::Object* value);

void RuntimeIntArrayAppend(zv::ArrayRecord* a, int32_t value);
void RuntimeSingleArrayAppend(zv::ArrayRecord* a, double value);
void RuntimeDoubleArrayAppend(zv::ArrayRecord* a, double value);
void RuntimeStringArrayAppend(zv::ArrayRecord* a, zv::STRING value);
void RuntimeObjectArrayAppend(zv::ArrayRecord* a, zv::Object* value);
void RuntimeIntArrayInsert(zv::ArrayRecord* a, int32_t i, int32_t value);
void RuntimeSingleArrayInsert(zv::ArrayRecord* a, int32_t i, double value);
void RuntimeDoubleArrayInsert(zv::ArrayRecord* a, int32_t i, double value);
void RuntimeStringArrayInsert(zv::ArrayRecord* a, int32_t i, zv::STRING value);
void RuntimeObjectArrayInsert(zv::ArrayRecord* a, int32_t i, zv::Object* value);
void RuntimeIntArrayRemove(zv::ArrayRecord* a, int32_t i);
void RuntimeStringArrayRemove(zv::ArrayRecord* a, int32_t i);
void RuntimeObjectArrayRemove(zv::ArrayRecord* a, int32_t i);
void RuntimeIntArraySort(zv::ArrayRecord* a);
void RuntimeSingleArraySort(zv::ArrayRecord* a);
void RuntimeDoubleArraySort(zv::ArrayRecord* a);
void RuntimeStringArraySort(zv::ArrayRecord* a);
}
