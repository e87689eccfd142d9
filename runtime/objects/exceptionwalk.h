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
