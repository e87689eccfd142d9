/*
 * Chooses the accessor pair for a property type and implements the word, Boolean and object
 * accessors, each reading or writing raw bytes at a byte offset from the start of the instance.
 * Strings, Booleans and classes get their own routines; any other type is handled as one 32-bit
 * word.
 */
#include "plugins/accessors.h"

#include <cstring>

#include "plugins/declaration.h"
#include "text/string.h"

namespace zv {

namespace {

template <class T>
T load(Object* o, int32_t offset) {
  T v{};
  // memcpy lets the offset fall on any byte without an aligned or typed access.
  if (o) std::memcpy(&v, reinterpret_cast<uint8_t*>(o) + offset, sizeof v);
  return v;
}

template <class T>
void store(Object* o, int32_t offset, T v) {
  if (o) std::memcpy(reinterpret_cast<uint8_t*>(o) + offset, &v, sizeof v);
}

// Every type without accessors of its own is kept as one 32-bit word.
int32_t wordGetter(Object* o, int32_t offset) { return load<int32_t>(o, offset); }
void wordSetter(Object* o, int32_t offset, int32_t value) { store(o, offset, value); }

// A Boolean is one byte.
int32_t boolGetter(Object* o, int32_t offset) { return load<uint8_t>(o, offset); }
// Any nonzero value is stored as 1, so 256 becomes 1 where a plain byte cast would keep 0.
void boolSetter(Object* o, int32_t offset, int32_t value) { store(o, offset, uint8_t(value != 0)); }

// A class descriptor begins with a 32-bit kind word; a null type goes to the word accessors.
bool isClass(const void* type) { return type && *static_cast<const int32_t*>(type) == kClassKind; }

}  // namespace

void* automaticGetter(const void* type) {
  if (isPrimitiveType(type, kTypeString)) return reinterpret_cast<void*>(&stringGetter);
  if (isPrimitiveType(type, kTypeBoolean)) return reinterpret_cast<void*>(&boolGetter);
  if (isClass(type)) return reinterpret_cast<void*>(&objGetter);
  return reinterpret_cast<void*>(&wordGetter);
}

void* automaticSetter(const void* type) {
  if (isPrimitiveType(type, kTypeString)) return reinterpret_cast<void*>(&stringSetter);
  if (isPrimitiveType(type, kTypeBoolean)) return reinterpret_cast<void*>(&boolSetter);
  if (isClass(type)) return reinterpret_cast<void*>(&objSetter);
  return reinterpret_cast<void*>(&wordSetter);
}

}  // namespace zv

using namespace zv;

extern "C" Object* objGetter(Object* o, int32_t offset) {
  Object* v = load<Object*>(o, offset);
  lockObject(v);
  return v;
}

extern "C" void objSetter(Object* o, int32_t offset, Object* value) {
  if (!o) return;
  Object* old = load<Object*>(o, offset);
  // The new value is locked before the old one is released, so storing the field's own object
  // again never lets its count reach zero in between.
  lockObject(value);
  store(o, offset, value);
  unlockObject(old);
}
