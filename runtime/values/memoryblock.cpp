/*
 * Gives the language raw memory blocks that own their bytes, or wrappers over bare addresses whose
 * size is 0. Every typed getter and setter goes through load, store or storeText, and each of
 * these asks span for the bytes first. span raises NilObjectException or OutOfBoundsException and
 * returns null, so the access then reads zero or writes nothing. Values are copied with memcpy, so
 * any offset works whatever the alignment. The class's destructor, freeMemoryBlockData, frees only
 * the bytes a block owns.
 */
#include "values/memoryblock.h"

#include <cstring>

#include "base/memory.h"
#include "objects/builtins.h"

namespace zv {
namespace {

MemoryBlockObject* newBlock(uint8_t* data, int32_t size, bool owns) {
  auto* b = reinterpret_cast<MemoryBlockObject*>(createObject(builtinClass("MemoryBlock")));
  b->data = data;
  b->size = size;
  b->ownsData = owns;
  return b;
}

// The width bytes at offset, or null once the access has been refused with
// the language's exception.  Sums are taken in 64 bits: a 32-bit sum of a
// large offset and a width would wrap below the size and pass.
uint8_t* span(MemoryBlockObject* b, int32_t offset, int64_t width) {
  if (!b) {
    raiseNew("NilObjectException");
    return nullptr;
  }
  // For a sized block, the run must fit inside it: with size 8, offset 6 and width 4, 6 + 4 = 10 >
  // 8, so the access is refused. A block of size 0 is refused only when its address is null.
  const bool outside = b->size != 0 ? offset < 0 || int64_t(offset) + width > b->size : !b->data;
  if (outside) {
    raiseNew("OutOfBoundsException");
    return nullptr;
  }
  return b->data + offset;
}

template <class T>
T load(MemoryBlockObject* b, int32_t offset) {
  T value{};
  // On refusal, value stays zero-initialized and that zero is returned.
  if (const uint8_t* p = span(b, offset, sizeof(T))) std::memcpy(&value, p, sizeof(T));
  return value;
}

template <class T>
void store(MemoryBlockObject* b, int32_t offset, T value) {
  if (uint8_t* p = span(b, offset, sizeof(T))) std::memcpy(p, &value, sizeof(T));
}

// Writes n bytes of text after a prefix of `lead` bytes (the P string's
// length byte) and `trail` NULs; the whole run is checked before any byte.
void storeText(MemoryBlockObject* b, int32_t offset, const uint8_t* lead, int32_t nLead, STRING text,
               int32_t n, int32_t trail) {
  uint8_t* p = span(b, offset, int64_t(nLead) + n + trail);
  if (!p) return;
  if (nLead > 0) std::memcpy(p, lead, size_t(nLead));
  if (n > 0) std::memcpy(p + nLead, stringCView(text), size_t(n));
  // The trailing NULs are written even when the text is empty.
  std::memset(p + nLead + n, 0, size_t(trail));
}

}  // namespace

void freeMemoryBlockData(Object* o, ClassRecord*) {
  auto* b = reinterpret_cast<MemoryBlockObject*>(o);
  // A wrapped address is not owned, so it is never freed; clearing the fields leaves the block
  // with no bytes.
  if (b->ownsData) release(b->data, b->size);
  b->data = nullptr;
  b->size = 0;
}

}  // namespace zv

using namespace zv;

extern "C" MemoryBlockObject* newMemoryBlock(int32_t size) {
  // A size of 0 or less gives nil without raising.
  if (size <= 0) return nullptr;
  auto* data = static_cast<uint8_t*>(allocate(size, true));
  if (!data) return nullptr;
  // New blocks start with every byte at zero.
  std::memset(data, 0, size_t(size));
  return newBlock(data, size, true);
}

// A null address would make a block whose every access faults: nil says so
// where the image can test for it, as memoryGetPtr does for a zero pointer.
extern "C" MemoryBlockObject* PtrToMemoryBlock(void* address) {
  // Size 0 makes the block unchecked.
  return address ? newBlock(static_cast<uint8_t*>(address), 0, false) : nullptr;
}

extern "C" void* memoryBlockGetPtr(MemoryBlockObject* block) {
  if (block) return block->data;
  raiseNew("NilObjectException");
  return nullptr;
}

extern "C" int32_t memoryBlockGetSize(MemoryBlockObject* block) {
  if (block) return block->size;
  raiseNew("NilObjectException");
  return 0;
}

extern "C" int32_t memoryGetLong(MemoryBlockObject* block, int32_t offset) { return load<int32_t>(block, offset); }
extern "C" void memorySetLong(int32_t value, MemoryBlockObject* block, int32_t offset) {
  store<int32_t>(block, offset, value);
}

extern "C" int32_t memoryGetShort(MemoryBlockObject* block, int32_t offset) { return load<int16_t>(block, offset); }
extern "C" int32_t memoryGetUShort(MemoryBlockObject* block, int32_t offset) { return load<uint16_t>(block, offset); }
extern "C" void memorySetShort(int32_t value, MemoryBlockObject* block, int32_t offset) {
  // Only the low 16 bits are kept: storing 65535 and reading it back gives -1 through
  // memoryGetShort and 65535 through memoryGetUShort.
  store<uint16_t>(block, offset, uint16_t(value));
}

extern "C" int32_t memoryGetByte(MemoryBlockObject* block, int32_t offset) { return load<uint8_t>(block, offset); }
extern "C" void memorySetByte(int32_t value, MemoryBlockObject* block, int32_t offset) {
  store<uint8_t>(block, offset, uint8_t(value));
}

extern "C" double memoryGetSingle(MemoryBlockObject* block, int32_t offset) { return load<float>(block, offset); }
extern "C" void memorySetSingle(double value, MemoryBlockObject* block, int32_t offset) {
  // The double is narrowed to a 4-byte float before it is stored.
  store<float>(block, offset, float(value));
}

extern "C" MemoryBlockObject* memoryGetPtr(MemoryBlockObject* block, int32_t offset) {
  // Reads a pointer-sized address; a stored zero gives nil.
  return PtrToMemoryBlock(reinterpret_cast<void*>(load<uintptr_t>(block, offset)));
}

extern "C" void memorySetPtr(MemoryBlockObject* target, MemoryBlockObject* block, int32_t offset) {
  // A nil target stores a null address.
  store<uintptr_t>(block, offset, reinterpret_cast<uintptr_t>(target ? target->data : nullptr));
}

extern "C" STRING memoryGetPString(MemoryBlockObject* block, int32_t offset) {
  const uint8_t* p = span(block, offset, 1);
  // Checks the length byte first and then the whole run: a length byte of 10 at offset 0 needs 11
  // bytes in the block.
  if (!p || !span(block, offset, 1 + int64_t(p[0]))) return nullptr;
  return stringMake(p + 1, p[0]);
}

extern "C" void memorySetPString(STRING text, MemoryBlockObject* block, int32_t offset) {
  // Text beyond 255 bytes is dropped, because the length must fit in one byte.
  const int32_t n = stringLength(text) < 255 ? stringLength(text) : 255;
  const uint8_t length = uint8_t(n);
  storeText(block, offset, &length, 1, text, n, 0);
}

extern "C" STRING memoryGetCString(MemoryBlockObject* block, int32_t offset) {
  const uint8_t* p = span(block, offset, 1);
  if (!p) return nullptr;
  // An unchecked block is read up to its first NUL, however far that is.
  if (block->size == 0) return stringFromText(reinterpret_cast<const char*>(p));
  // The search stops at the block's end; span has already ensured offset < size, so at least one
  // byte is searched.
  const auto* end = static_cast<const uint8_t*>(std::memchr(p, 0, size_t(block->size - offset)));
  if (!end) {
    raiseNew("OutOfBoundsException");
    return nullptr;
  }
  return stringMake(p, int32_t(end - p));
}

extern "C" void memorySetCString(STRING text, MemoryBlockObject* block, int32_t offset) {
  // Writes the text and then one NUL, all checked as a single run.
  storeText(block, offset, nullptr, 0, text, stringLength(text), 1);
}
