// The element kinds of general arrays, and the bound checks and vector steps
// that every array service shares.
#pragma once
#include <cstring>

#include "base/assertion.h"
#include "values/array.h"

namespace zv {

struct IntElement {
  using Type = int32_t;
  static constexpr int32_t size = 4;
  static void hold(Type) {}
  static void letGo(Type) {}
};

struct SingleElement {
  using Type = float;
  static constexpr int32_t size = 4;
  static void hold(Type) {}
  static void letGo(Type) {}
};

struct DoubleElement {
  using Type = double;
  static constexpr int32_t size = 8;
  static void hold(Type) {}
  static void letGo(Type) {}
};

struct StringElement {
  using Type = STRING;
  static constexpr int32_t size = 4;
  static void hold(Type s) { stringLock(s); }
  static void letGo(Type s) { stringUnlock(s); }
};

struct ObjectElement {
  using Type = Object*;
  static constexpr int32_t size = 4;
  static void hold(Type o) {
    if (o) lockObject(o);
  }
  static void letGo(Type o) {
    if (o) unlockObject(o);
  }
};

static_assert(sizeof(void*) != 4 || sizeof(STRING) == 4, "reference elements are 4 bytes");

// i within 0 .. the bound of dimension d; otherwise OutOfBoundsException.
bool indexAllowed(ArrayRecord* a, int32_t d, int32_t i);

// A vector ready for elements of kind K: an unstored vector takes K's size;
// a stored one of another size is a failed assertion and false.
template <class K>
bool readyFor(ElementVector* v) {
  if (v->elementSize == K::size) return true;
  if (!v->storage) {
    v->elementSize = K::size;
    return true;
  }
  failedAssertion(elementAccess(K::size));
  return false;
}

template <class K>
typename K::Type elementAt(ElementVector* v, int32_t i) {
  typename K::Type value{};
  if (i < v->count && v->elementSize == K::size) std::memcpy(&value, v->storage->bytes + int64_t(i) * K::size, K::size);
  return value;
}

// Stores value at i (< count): the new value is held, the old one let go.
template <class K>
void storeAt(ElementVector* v, int32_t i, typename K::Type value) {
  uint8_t* at = v->storage->bytes + int64_t(i) * K::size;
  typename K::Type old;
  std::memcpy(&old, at, K::size);
  K::hold(value);
  std::memcpy(at, &value, K::size);
  K::letGo(old);
}

// The vector of the next dimension at i, or null; the make form creates it
// (and grows v to hold index i).
ElementVector* childAt(ElementVector* v, int32_t i);
ElementVector* makeChildAt(ElementVector* v, int32_t i);

// Lets go every element of the last dimension or frees every sub-tree,
// from index from on, of a vector at depth of an array.
void disposeFrom(ArrayRecord* a, ElementVector* v, int32_t depth, int32_t from, void (*letGo)(uint32_t));

}  // namespace zv
