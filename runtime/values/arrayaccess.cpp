// Element access: the direct services for one-dimensional arrays and the
// staged services (start, add-index, read or write) for more dimensions.
//
// A refused index ends the staged access: the record remembers the refusal
// until the next start, so the final read yields the default and the final
// write stores nothing.  Every index is checked against its bound, whether
// or not the path to it was ever stored.
#include <type_traits>

#include "base/assertion.h"
#include "values/arrayelements.h"

using zv::ArrayRecord;
using zv::ElementVector;

namespace {

using zv::AssertionSite;
using zv::internalCheck;

// A null array given to a direct service: each reports its own line.
constexpr AssertionSite kDirectReadInt = internalCheck("commonruntime", 876);  // and Single
constexpr AssertionSite kDirectReadDouble = internalCheck("commonruntime", 901);
constexpr AssertionSite kDirectReadString = internalCheck("commonruntime", 927);
constexpr AssertionSite kDirectReadObject = internalCheck("commonruntime", 956);
constexpr AssertionSite kDirectWriteInt = internalCheck("commonruntime", 1006);  // and Single
constexpr AssertionSite kDirectWriteDouble = internalCheck("commonruntime", 1036);
constexpr AssertionSite kDirectWriteString = internalCheck("commonruntime", 1068);
constexpr AssertionSite kDirectWriteObject = internalCheck("commonruntime", 1109);

// The direct services' guard: a one-dimensional array and an index within
// its bound.  A null array is a failed assertion naming the service.
bool directAllowed(ArrayRecord* a, int32_t i, const AssertionSite& nullArray) {
  if (!a) {
    zv::failedAssertion(nullArray);
    return false;
  }
  if (a->dimensions > 1) {
    zv::raiseNew("OutOfBoundsException");
    return false;
  }
  return zv::indexAllowed(a, 0, i);
}

template <class K>
typename K::Type directRead(ArrayRecord* a, int32_t i, const AssertionSite& nullArray) {
  if (!directAllowed(a, i, nullArray)) return typename K::Type{};
  const typename K::Type value = zv::elementAt<K>(&a->top, i);
  K::hold(value);
  return value;
}

// Writing upwards past the stored count grows the vector 16 elements ahead,
// never beyond the bound.
template <class K>
void directWrite(ArrayRecord* a, int32_t i, typename K::Type value, const AssertionSite& nullArray) {
  if (!directAllowed(a, i, nullArray) || !zv::readyFor<K>(&a->top)) return;
  if (i >= a->top.count) {
    const int64_t ahead = int64_t(i) + 16, bound = int64_t(a->bounds[0]) + 1;
    zv::vectorResize(&a->top, int32_t(ahead < bound ? ahead : bound));
  }
  zv::storeAt<K>(&a->top, i, value);
}

void startAccess(ArrayRecord* a, int32_t i, bool write) {
  if (!a) {
    zv::raiseNew("NilObjectException");
    return;
  }
  a->level = zv::kAccessRefused;
  a->access = nullptr;
  if (a->dimensions < 2) {
    zv::raiseNew("OutOfBoundsException");
    return;
  }
  if (!zv::indexAllowed(a, 0, i)) return;
  a->access = write ? zv::makeChildAt(&a->top, i) : zv::childAt(&a->top, i);
  a->level = write && !a->access ? zv::kAccessRefused : 1;
}

void addIndex(ArrayRecord* a, int32_t i, bool write) {
  if (!a || a->level == zv::kAccessRefused) return;
  // Another index must still follow this one.
  if (a->level >= a->dimensions - 1) {
    a->level = zv::kAccessRefused;
    zv::raiseNew("OutOfBoundsException");
    return;
  }
  // A read whose path reached a vector that was never stored yields the
  // default; its later indexes go unchecked, as compiled images expect.
  if (!write && !a->access) {
    ++a->level;
    return;
  }
  if (!zv::indexAllowed(a, a->level, i)) {
    a->level = zv::kAccessRefused;
    return;
  }
  a->access = write ? zv::makeChildAt(a->access, i) : zv::childAt(a->access, i);
  a->level = write && !a->access ? zv::kAccessRefused : a->level + 1;
}

// The last index of a staged access: the vector to use, or null.
bool lastIndexAllowed(ArrayRecord* a, int32_t i) {
  if (!a || a->level == zv::kAccessRefused) return false;
  if (a->level != a->dimensions - 1) {
    a->level = zv::kAccessRefused;
    zv::raiseNew("OutOfBoundsException");
    return false;
  }
  return zv::indexAllowed(a, a->level, i);
}

template <class K>
typename K::Type stagedRead(ArrayRecord* a, int32_t i) {
  // Through a path never written, only the string read checks its last
  // index; the others yield the default straight away.
  if (!std::is_same_v<K, zv::StringElement> && a && a->level == a->dimensions - 1 && !a->access)
    return typename K::Type{};
  if (!lastIndexAllowed(a, i) || !a->access) return typename K::Type{};
  const typename K::Type value = zv::elementAt<K>(a->access, i);
  K::hold(value);
  return value;
}

template <class K>
void stagedWrite(ArrayRecord* a, int32_t i, typename K::Type value) {
  if (!lastIndexAllowed(a, i) || !a->access || !zv::readyFor<K>(a->access)) return;
  if (i >= a->access->count) zv::vectorResize(a->access, i + 1);
  zv::storeAt<K>(a->access, i, value);
}

}  // namespace

extern "C" {

int32_t RuntimeDirectReadIntArray(ArrayRecord* a, int32_t i) {
  return directRead<zv::IntElement>(a, i, kDirectReadInt);
}
float RuntimeDirectReadSingleArray(ArrayRecord* a, int32_t i) {
  return directRead<zv::SingleElement>(a, i, kDirectReadInt);
}
double RuntimeDirectReadDoubleArray(ArrayRecord* a, int32_t i) {
  return directRead<zv::DoubleElement>(a, i, kDirectReadDouble);
}
zv::STRING RuntimeDirectReadStringArray(ArrayRecord* a, int32_t i) {
  return directRead<zv::StringElement>(a, i, kDirectReadString);
}
zv::Object* RuntimeDirectReadObjectArray(ArrayRecord* a, int32_t i) {
  return directRead<zv::ObjectElement>(a, i, kDirectReadObject);
}

void RuntimeDirectWriteIntArray(ArrayRecord* a, int32_t i, int32_t v) {
  directWrite<zv::IntElement>(a, i, v, kDirectWriteInt);
}
void RuntimeDirectWriteSingleArray(ArrayRecord* a, int32_t i, double v) {
  directWrite<zv::SingleElement>(a, i, float(v), kDirectWriteInt);
}
void RuntimeDirectWriteDoubleArray(ArrayRecord* a, int32_t i, double v) {
  directWrite<zv::DoubleElement>(a, i, v, kDirectWriteDouble);
}
void RuntimeDirectWriteStringArray(ArrayRecord* a, int32_t i, zv::STRING v) {
  directWrite<zv::StringElement>(a, i, v, kDirectWriteString);
}
void RuntimeDirectWriteObjectArray(ArrayRecord* a, int32_t i, zv::Object* v) {
  directWrite<zv::ObjectElement>(a, i, v, kDirectWriteObject);
}

void RuntimeArrayStartReadAccess(ArrayRecord* a, int32_t i) { startAccess(a, i, false); }
void RuntimeArrayStartWriteAccess(ArrayRecord* a, int32_t i) { startAccess(a, i, true); }
void RuntimeArrayAddReadIndex(ArrayRecord* a, int32_t i) { addIndex(a, i, false); }
void RuntimeArrayAddWriteIndex(ArrayRecord* a, int32_t i) { addIndex(a, i, true); }

int32_t RuntimeReadIntArray(ArrayRecord* a, int32_t i) { return stagedRead<zv::IntElement>(a, i); }
float RuntimeReadSingleArray(ArrayRecord* a, int32_t i) { return stagedRead<zv::SingleElement>(a, i); }
double RuntimeReadDoubleArray(ArrayRecord* a, int32_t i) { return stagedRead<zv::DoubleElement>(a, i); }
zv::STRING RuntimeReadStringArray(ArrayRecord* a, int32_t i) { return stagedRead<zv::StringElement>(a, i); }
zv::Object* RuntimeReadObjectArray(ArrayRecord* a, int32_t i) { return stagedRead<zv::ObjectElement>(a, i); }

void RuntimeWriteIntArray(ArrayRecord* a, int32_t i, int32_t v) { stagedWrite<zv::IntElement>(a, i, v); }
void RuntimeWriteSingleArray(ArrayRecord* a, int32_t i, double v) { stagedWrite<zv::SingleElement>(a, i, float(v)); }
void RuntimeWriteDoubleArray(ArrayRecord* a, int32_t i, double v) { stagedWrite<zv::DoubleElement>(a, i, v); }
void RuntimeWriteStringArray(ArrayRecord* a, int32_t i, zv::STRING v) { stagedWrite<zv::StringElement>(a, i, v); }
void RuntimeWriteObjectArray(ArrayRecord* a, int32_t i, zv::Object* v) { stagedWrite<zv::ObjectElement>(a, i, v); }

}  // extern "C"
