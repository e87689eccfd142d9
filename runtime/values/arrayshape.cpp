// Arrays: creation, dimensions, UBound, Redim and Dispose, and the tree walk
// that Redim and Dispose share.
#include "base/assertion.h"
#include "base/memory.h"
#include "values/arrayelements.h"

using zv::ArrayRecord;
using zv::ElementVector;

namespace zv {

// An array that Append or Insert reached before any dimension was declared
// is one-dimensional with the bound they gave it.
bool indexAllowed(ArrayRecord* a, int32_t d, int32_t i) {
  // An array with no declared dimension is checked as one-dimensional against bounds[0]. A
  // negative index or one past the bound raises OutOfBoundsException.
  const int32_t dimensions = a->dimensions ? a->dimensions : 1;
  if (d >= 0 && d < dimensions && i >= 0 && i <= a->bounds[d]) return true;
  raiseNew("OutOfBoundsException");
  return false;
}

// Child vectors are stored as 4-byte words at index i. An index at or past count means the child
// was never created, so null is returned.
ElementVector* childAt(ElementVector* v, int32_t i) {
  if (!v || i >= v->count) return nullptr;
  ElementVector* child;
  std::memcpy(&child, v->storage->bytes + int64_t(i) * 4, 4);
  return child;
}

// An existing child is returned as is. Otherwise v must accept 4-byte elements, which fails if it
// already stores another size; it is then grown to cover i and gets a fresh child.
ElementVector* makeChildAt(ElementVector* v, int32_t i) {
  if (ElementVector* child = childAt(v, i)) return child;
  if (!readyFor<IntElement>(v)) return nullptr;
  if (i >= v->count) vectorResize(v, i + 1);
  auto* child = static_cast<ElementVector*>(allocateRecord(int32_t(sizeof(ElementVector))));
  vectorInit(child, 4);
  std::memcpy(v->storage->bytes + int64_t(i) * 4, &child, 4);
  return child;
}

// At the last dimension, each nonzero 4-byte element from `from` on is passed to letGo. Above it,
// each child's subtree is disposed, then the child's storage and record are freed. v itself is not
// freed.
void disposeFrom(ArrayRecord* a, ElementVector* v, int32_t depth, int32_t from, void (*letGo)(uint32_t)) {
  if (!v->storage) return;
  // With no declared dimension, dimensions-1 is -1, so the top vector counts as the last
  // dimension.
  const bool last = depth >= a->dimensions - 1;
  for (int32_t i = from; i < v->count; i++) {
    if (last) {
      if (letGo && v->elementSize == 4) {
        uint32_t word;
        std::memcpy(&word, v->storage->bytes + int64_t(i) * 4, 4);
        if (word) letGo(word);
      }
      continue;
    }
    if (ElementVector* child = childAt(v, i)) {
      disposeFrom(a, child, depth + 1, 0, letGo);
      vectorFree(child);
      releaseRecord(child);
    }
  }
}

}  // namespace zv

namespace {

constexpr zv::AssertionSite kTooManyDimensions = zv::internalCheck("commonruntime", 197);

void letGoString(uint32_t word) { zv::stringUnlock(reinterpret_cast<zv::STRING>(uintptr_t(word))); }
void letGoObject(uint32_t word) { zv::unlockObject(reinterpret_cast<zv::Object*>(uintptr_t(word))); }

// Example: low 2, high 5 gives bound 3; low greater than high gives -1, an empty dimension.
int32_t clampBound(int64_t bound) { return bound < -1 ? -1 : bound > INT32_MAX - 1 ? INT32_MAX - 1 : int32_t(bound); }

// Cuts every stored vector of dimension d to bound + 1 elements, disposing
// of what lies beyond first.
void cut(ArrayRecord* a, ElementVector* v, int32_t depth, int32_t d, int32_t bound, void (*letGo)(uint32_t)) {
  // Only vectors of dimension d are trimmed. Example: cutting dimension 1 to bound 2 disposes
  // elements 3 onwards of each stored row, then resizes the row to 3. Raising a bound grows
  // nothing here; vectors grow when written.
  if (depth == d) {
    if (v->count > bound + 1) {
      zv::disposeFrom(a, v, depth, bound + 1, letGo);
      zv::vectorResize(v, bound + 1);
    }
    return;
  }
  for (int32_t i = 0; i < v->count; i++)
    if (ElementVector* child = zv::childAt(v, i)) cut(a, child, depth + 1, d, bound, letGo);
}

void redim(ArrayRecord* a, int32_t d, int32_t bound, void (*letGo)(uint32_t)) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return;
  }
  if (d < 0 || d >= a->dimensions) {
    zv::raiseNew("OutOfBoundsException");
    return;
  }
  // The clamped bound is stored before cutting, so cut trims to the same value later index checks
  // use.
  a->bounds[d] = clampBound(bound);
  cut(a, &a->top, 0, d, a->bounds[d], letGo);
}

void dispose(ArrayRecord* a, void (*letGo)(uint32_t)) {
  if (!a) return;
  zv::disposeFrom(a, &a->top, 0, 0, letGo);
  zv::vectorFree(&a->top);
  zv::releaseRecord(a);
}

}  // namespace

extern "C" {

// A new array has no dimensions and every bound at -1, so every index is refused until dimensions
// are added or the list operations grow it.
ArrayRecord* RuntimeCreateArray() {
  auto* a = static_cast<ArrayRecord*>(zv::allocateRecord(int32_t(sizeof(ArrayRecord))));
  zv::vectorInit(&a->top, 4);
  a->dimensions = 0;
  for (int32_t& b : a->bounds) b = -1;
  a->level = 0;
  a->access = nullptr;
  return a;
}

// The record has room for 20 bounds: a 21st dimension is refused as a
// failed assertion and the array keeps its shape.
void RuntimeArrayCreateAddIndex(ArrayRecord* a, int32_t low, int32_t high) {
  if (!a || a->dimensions >= zv::kMaxDimensions) {
    zv::failedAssertion(kTooManyDimensions);
    return;
  }
  // The difference is taken in 64 bits so that extreme low and high values cannot overflow before
  // clamping.
  a->bounds[a->dimensions++] = clampBound(int64_t(high) - low);
}

int32_t RuntimeUBound(ArrayRecord* a) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return -1;
  }
  // Only the first dimension's bound is reported.
  return a->bounds[0];
}

// Number arrays pass no letGo, since their elements hold nothing to release.
void RuntimeRedimIntArrayLevel(ArrayRecord* a, int32_t d, int32_t bound) { redim(a, d, bound, nullptr); }
void RuntimeRedimStringArrayLevel(ArrayRecord* a, int32_t d, int32_t bound) { redim(a, d, bound, letGoString); }
void RuntimeRedimObjectArrayLevel(ArrayRecord* a, int32_t d, int32_t bound) { redim(a, d, bound, letGoObject); }

void RuntimeDisposeIntArray(ArrayRecord* a) { dispose(a, nullptr); }
void RuntimeDisposeStringArray(ArrayRecord* a) { dispose(a, letGoString); }
void RuntimeDisposeObjectArray(ArrayRecord* a) { dispose(a, letGoObject); }

}  // extern "C"
