// The line reader of text input: lines ended by CR, LF or CR LF, read
// through a buffer of 1,024 bytes, from any data stream.
//
// The buffer's fields are the TextInputStream's own, in the order compiled
// images allot them; the reader keeps nothing else.  A CR that is the last
// byte of a refill is followed by a refill before the reader decides
// whether an LF belongs to it, so a CR LF split across two refills is one
// line end.  The last line needs no end.
#pragma once
#include <cstdint>
#include <string>

#include "text/datastream.h"

namespace zv {

constexpr int32_t kLineBufferSize = 1024;

struct LineBuffer {
  DataStream* file;  // null once closed
  uint8_t bytes[kLineBufferSize];
  int32_t position;  // next byte to read in bytes
  int32_t held;      // bytes in bytes
};
static_assert(sizeof(void*) != 4 || sizeof(LineBuffer) == 1036, "the TextInputStream's fields");

// The next line without its end, appended to line; empty at the end of the
// file; false when closed.
bool readLine(LineBuffer& b, std::string& line);
// The next line when it lies whole in the buffer, its end included: its
// bytes in place (valid until the next read), the reader moved past it.
// False, with nothing moved, when the line needs a refill.
bool takeBufferedLine(LineBuffer& b, const char** bytes, int32_t* n);
// Everything from the reader's point to the end of the file.
bool readAll(LineBuffer& b, std::string& text);
// The buffer is used up and the file is at its end; false when closed.
bool lineBufferAtEnd(LineBuffer& b);

}  // namespace zv
