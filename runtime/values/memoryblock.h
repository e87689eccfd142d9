// MemoryBlock: raw bytes with typed access at any byte offset, in the host's
// little-endian order.
//
// A block made by newMemoryBlock owns its zero-filled bytes and knows their
// count; every access whose bytes would leave 0 .. size - 1, or whose
// offset is negative, raises OutOfBoundsException and touches nothing.  The
// check adds offset and width in 64 bits, so no offset near the 32-bit limit
// wraps into range.  A block made on a bare pointer has size 0: its size is
// unknown, so it is not checked and the caller answers for the address.
//
// A C string read from a sized block ends at the block's end at the latest:
// no NUL inside raises instead of reading past it.  When a raise returns
// (no exception layer installed), getters give 0 or nil and setters write
// nothing.  A nil block raises NilObjectException.
//
// The setters are the indexed setters of `block.Long(offset) = value`, so
// they take (value, block, offset) like every indexed setter images call.
#pragma once
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct MemoryBlockObject {
  Object header;
  int32_t size;  // 0: unknown, unchecked
  uint8_t* data;
  uint8_t ownsData;
};
static_assert(sizeof(void*) != 4 || sizeof(MemoryBlockObject) <= 36, "within the MemoryBlock instance size");

// The MemoryBlock class's destructor: frees the bytes the block owns.
void freeMemoryBlockData(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
zv::MemoryBlockObject* newMemoryBlock(int32_t size);
zv::MemoryBlockObject* PtrToMemoryBlock(void* address);
void* memoryBlockGetPtr(zv::MemoryBlockObject* block);
int32_t memoryBlockGetSize(zv::MemoryBlockObject* block);

int32_t memoryGetLong(zv::MemoryBlockObject* block, int32_t offset);
void memorySetLong(int32_t value, zv::MemoryBlockObject* block, int32_t offset);
int32_t memoryGetShort(zv::MemoryBlockObject* block, int32_t offset);
int32_t memoryGetUShort(zv::MemoryBlockObject* block, int32_t offset);
void memorySetShort(int32_t value, zv::MemoryBlockObject* block, int32_t offset);
int32_t memoryGetByte(zv::MemoryBlockObject* block, int32_t offset);
void memorySetByte(int32_t value, zv::MemoryBlockObject* block, int32_t offset);
double memoryGetSingle(zv::MemoryBlockObject* block, int32_t offset);
void memorySetSingle(double value, zv::MemoryBlockObject* block, int32_t offset);
zv::MemoryBlockObject* memoryGetPtr(zv::MemoryBlockObject* block, int32_t offset);
void memorySetPtr(zv::MemoryBlockObject* target, zv::MemoryBlockObject* block, int32_t offset);
zv::STRING memoryGetPString(zv::MemoryBlockObject* block, int32_t offset);
void memorySetPString(zv::STRING text, zv::MemoryBlockObject* block, int32_t offset);
zv::STRING memoryGetCString(zv::MemoryBlockObject* block, int32_t offset);
void memorySetCString(zv::STRING text, zv::MemoryBlockObject* block, int32_t offset);
}
