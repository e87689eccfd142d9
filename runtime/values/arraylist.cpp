// The list operations of one-dimensional arrays: Append, Insert, Remove and
// Sort.
//
// Sort orders elements 0 .. the bound, unstored ones taking part as their
// defaults.  It is an introspective sort (quicksort that turns to heapsort
// when the ranges stop shrinking), so runs of equal keys, common in real
// data, cost n log n rather than n squared; like any quicksort it is not
// stable.  NaN sorts after every number, so the order is total.
#include <algorithm>
#include <cmath>

#include "base/platform.h"
#include "text/textfunctions.h"
#include "values/arrayelements.h"

using zv::ArrayRecord;
using zv::ElementVector;

namespace {

bool listAllowed(ArrayRecord* a) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return false;
  }
  if (a->dimensions > 1) {
    zv::raiseNew("OutOfBoundsException");
    return false;
  }
  return true;
}

template <class K>
void append(ArrayRecord* a, typename K::Type value) {
  if (!listAllowed(a) || !zv::readyFor<K>(&a->top)) return;
  if (a->bounds[0] >= INT32_MAX - 1) zv::sys::outOfMemory();
  const int32_t bound = ++a->bounds[0];
  zv::vectorResize(&a->top, bound + 1);
  zv::storeAt<K>(&a->top, bound, value);
}

template <class K>
void insert(ArrayRecord* a, int32_t i, typename K::Type value) {
  if (!listAllowed(a) || !zv::indexAllowed(a, 0, i) || !zv::readyFor<K>(&a->top)) return;
  if (a->bounds[0] >= INT32_MAX - 1) zv::sys::outOfMemory();
  a->bounds[0]++;
  if (i >= a->top.count) zv::vectorResize(&a->top, i + 1);
  K::hold(value);
  zv::vectorInsert(&a->top, i, &value);
}

template <class K>
void removeAt(ArrayRecord* a, int32_t i) {
  if (!listAllowed(a) || !zv::indexAllowed(a, 0, i)) return;
  if (i < a->top.count) {
    K::letGo(zv::elementAt<K>(&a->top, i));
    zv::vectorRemove(&a->top, i);
  }
  a->bounds[0]--;
}

template <class T>
bool numberBefore(T x, T y) {
  if (std::isnan(x)) return false;
  return std::isnan(y) || x < y;
}

bool stringBefore(zv::STRING x, zv::STRING y) { return StringStrCompare(x, y, 1) < 0; }

template <class K, class Less>
void sort(ArrayRecord* a, Less less) {
  if (!listAllowed(a) || a->bounds[0] < 0 || !zv::readyFor<K>(&a->top)) return;
  zv::vectorResize(&a->top, a->bounds[0] + 1);
  auto* first = reinterpret_cast<typename K::Type*>(a->top.storage->bytes);
  std::sort(first, first + a->top.count, less);
}

}  // namespace

extern "C" {

void RuntimeIntArrayAppend(ArrayRecord* a, int32_t v) { append<zv::IntElement>(a, v); }
void RuntimeSingleArrayAppend(ArrayRecord* a, double v) { append<zv::SingleElement>(a, float(v)); }
void RuntimeDoubleArrayAppend(ArrayRecord* a, double v) { append<zv::DoubleElement>(a, v); }
void RuntimeStringArrayAppend(ArrayRecord* a, zv::STRING v) { append<zv::StringElement>(a, v); }
void RuntimeObjectArrayAppend(ArrayRecord* a, zv::Object* v) { append<zv::ObjectElement>(a, v); }

void RuntimeIntArrayInsert(ArrayRecord* a, int32_t i, int32_t v) { insert<zv::IntElement>(a, i, v); }
void RuntimeSingleArrayInsert(ArrayRecord* a, int32_t i, double v) { insert<zv::SingleElement>(a, i, float(v)); }
void RuntimeDoubleArrayInsert(ArrayRecord* a, int32_t i, double v) { insert<zv::DoubleElement>(a, i, v); }
void RuntimeStringArrayInsert(ArrayRecord* a, int32_t i, zv::STRING v) { insert<zv::StringElement>(a, i, v); }
void RuntimeObjectArrayInsert(ArrayRecord* a, int32_t i, zv::Object* v) { insert<zv::ObjectElement>(a, i, v); }

// The integer form also serves single and double arrays: removing moves
// elements of whatever size the vector holds.
void RuntimeIntArrayRemove(ArrayRecord* a, int32_t i) {
  if (!listAllowed(a) || !zv::indexAllowed(a, 0, i)) return;
  if (i < a->top.count) zv::vectorRemove(&a->top, i);
  a->bounds[0]--;
}
void RuntimeStringArrayRemove(ArrayRecord* a, int32_t i) { removeAt<zv::StringElement>(a, i); }
void RuntimeObjectArrayRemove(ArrayRecord* a, int32_t i) { removeAt<zv::ObjectElement>(a, i); }

void RuntimeIntArraySort(ArrayRecord* a) { sort<zv::IntElement>(a, std::less<int32_t>()); }
void RuntimeSingleArraySort(ArrayRecord* a) { sort<zv::SingleElement>(a, numberBefore<float>); }
void RuntimeDoubleArraySort(ArrayRecord* a) { sort<zv::DoubleElement>(a, numberBefore<double>); }
void RuntimeStringArraySort(ArrayRecord* a) { sort<zv::StringElement>(a, stringBefore); }

}  // extern "C"
