// The runtime entry table: 1,134 slots of (name, routine, 0, 0), generated
// from services.txt.  Slots past the used ones are empty.
#pragma once
#include <cstdint>

#include "startup/services.h"

namespace zv {
struct EntrySlot {
  const char* name;
  void* routine;
  uint32_t reserved[2];
};
static_assert(sizeof(EntrySlot) == 16);
}  // namespace zv

extern "C" const zv::EntrySlot zvEntryTable[zv::kEntrySlots];
