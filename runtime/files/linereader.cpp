/*
 * Splits a data stream's bytes into lines through the fixed buffer of a LineBuffer. refill
 * replaces the buffer's contents from the stream, and readLine scans for CR or LF and refills
 * whenever the buffer runs out. takeBufferedLine hands out a line in place only when it lies whole
 * in the buffer, and readAll drains everything left. position and held are the only state, and
 * each call leaves position at the next unread byte, so the calls can be interleaved on one
 * buffer.
 */
#include "files/linereader.h"

namespace zv {
namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;

// Fills the buffer afresh; false when the file gave nothing.
bool refill(LineBuffer& b) {
  int32_t got = 0;
  // Reset before reading, so a failed or empty read leaves an empty buffer rather than stale
  // bytes.
  b.position = 0;
  b.held = 0;
  if (!b.file->read(b.bytes, kLineBufferSize, &got) || got <= 0) return false;
  b.held = got;
  return true;
}

}  // namespace

bool readLine(LineBuffer& b, std::string& line) {
  if (!b.file) return false;
  for (;;) {
    const uint8_t* p = b.bytes + b.position;
    const uint8_t* end = b.bytes + b.held;
    const uint8_t* q = p;
    while (q < end && *q != kCR && *q != kLF) ++q;
    // Appending across refills lets a line longer than the buffer build up whole in line.
    line.append(reinterpret_cast<const char*>(p), size_t(q - p));
    if (q < end) {
      const bool cr = *q == kCR;
      b.position = int32_t(q - b.bytes) + 1;
      // A CR that ends the buffer needs a refill to see whether an LF follows; refill sets
      // position to 0, so the next check looks at the new first byte.
      if (cr && b.position == b.held && !refill(b)) return true;
      if (cr && b.position < b.held && b.bytes[b.position] == kLF) ++b.position;
      return true;
    }
    b.position = b.held;
    // End of data with no line end: what was appended is the last line, and it is empty once
    // everything has been read.
    if (!refill(b)) return true;
  }
}

bool takeBufferedLine(LineBuffer& b, const char** bytes, int32_t* n) {
  if (!b.file) return false;
  const uint8_t* p = b.bytes + b.position;
  const uint8_t* end = b.bytes + b.held;
  const uint8_t* q = p;
  while (q < end && *q != kCR && *q != kLF) ++q;
  // A CR as the buffer's last byte may yet be followed by its LF.
  if (q >= end || (*q == kCR && q + 1 == end)) return false;
  *bytes = reinterpret_cast<const char*>(p);
  *n = int32_t(q - p);
  b.position = int32_t(q - b.bytes) + 1;
  // The LF is known to lie before held, because a CR as the last byte was refused above.
  if (*q == kCR && b.bytes[b.position] == kLF) ++b.position;
  return true;
}

bool readAll(LineBuffer& b, std::string& text) {
  if (!b.file) return false;
  do {
    text.append(reinterpret_cast<const char*>(b.bytes + b.position), size_t(b.held - b.position));
    b.position = b.held;
  } while (refill(b));
  return true;
}

bool lineBufferAtEnd(LineBuffer& b) {
  if (!b.file) return false;
  return b.position >= b.held && b.file->atEnd();
}

}  // namespace zv
