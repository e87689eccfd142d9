// The walk that raising an exception makes over the image's frames.
//
// From a starting frame it follows the frame-pointer chain.  Where a return
// address carries a call-site record (EB n 90, then units of EB value) its
// temporaries are released; the calling routine's exception table (after the
// bytes C9 C3 2F that end the routine) is then carried out in order: locals
// released, and the first catch clause whose class the exception belongs to
// ends the walk.  Every byte read is first checked to be readable, and a
// frame that goes backwards or jumps more than 4,096 bytes ends the walk:
// a corrupt stack makes the exception unhandled, never a fault in here.
#pragma once
#include <cstdint>
#include <string>

#include "objects/object.h"

namespace zv {

// The bytes that frame a call-site record and end a routine before its table.
constexpr uint8_t kJumpShort = 0xEB;  // opens the record and every unit
constexpr uint8_t kNop = 0x90;        // the record's third byte
constexpr uint8_t kLeave = 0xC9, kReturn = 0xC3, kTableMark = 0x2F;  // zv_routine_end

// Operations of a call-site record's units, named as the sdk's macros
// (zv_site_end, zv_site_string, ...) that write them.
enum SiteOperation : uint8_t {
  kSiteEnd = 0,
  kSiteString = 1,  // the next unit is the offset of a temporary string argument
  kSiteObject = 2,  // ... of a temporary object argument
  kSiteNocatch = 7,  // the calling routine's catch clauses don't apply
};

// Operations of a routine exception table (zv_table_end, zv_catch, ...).
enum TableOperation : uint8_t {
  kTableEnd = 0,
  kCatch = 4,        // i16 class number, i32 displacement from its own first byte
  kStringLocal = 5,  // i16 frame offset
  kObjectLocal = 6,  // i16 frame offset
};

struct WalkMemory {
  // [address, address + size) may be read.
  bool (*readable)(uint32_t address, uint32_t size);
  // Where the image's code ends: scans for exception tables stop there.
  // Return addresses outside [codeStart, codeEnd) carry no records.
  uint32_t codeStart;
  uint32_t codeEnd;
  // The class of an image class number (for catch clauses).
  ClassRecord* (*imageClass)(int32_t number);
};

struct WalkResult {
  bool handled = false;
  uint32_t handler = 0;  // where the catching routine continues
  uint32_t frame = 0;    // its frame pointer
};

// Walks from frame (the frame pointer of the raising routine) for exception x.
WalkResult walkFrames(uint32_t frame, Object* x, const WalkMemory& memory);

// The text of the unhandled-exception message: every "%1" replaced by name.
std::string unhandledText(const char* message, const char* name);

}  // namespace zv
