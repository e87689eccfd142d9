/*
 * Writes and reads the variable-length count, and builds counted strings and fixed-size fields on
 * top of it. Each reader fails as soon as the stream runs short, and a string's count is checked
 * against the bytes left before any memory is taken.
 */
#include "text/datastream.h"

namespace zv {

int encodeCount(int32_t value, uint8_t out[kMaxCountBytes]) {
  const bool negative = value < 0 && value != INT32_MIN;
  // INT32_MIN has no positive int32_t, so its magnitude is set directly instead of negating.
  uint32_t magnitude = value == INT32_MIN ? 0x80000000u : uint32_t(negative ? -value : value);
  int n = 0;
  // Example: 64 has low bits 0 and 1 left over, giving 0x80 then 0x01; -64 sets bit 6 as well,
  // giving 0xC0 then 0x01.
  uint8_t b = uint8_t((magnitude & 0x3F) | (negative ? 0x40 : 0));
  magnitude >>= 6;
  while (magnitude) {
    out[n++] = uint8_t(b | 0x80);
    b = uint8_t(magnitude & 0x7F);
    magnitude >>= 7;
  }
  out[n++] = b;
  return n;
}

bool readBytes(DataStream& s, void* buffer, int32_t count) {
  if (count <= 0) return count == 0;
  int32_t got = 0;
  return s.read(buffer, count, &got) && got == count;
}

bool readCount(DataStream& s, int32_t* value) {
  uint8_t b;
  if (!readBytes(s, &b, 1)) return false;
  const bool negative = b & 0x40;
  uint64_t magnitude = b & 0x3F;
  int shift = 6;
  for (int n = 1; b & 0x80; n++, shift += 7) {
    // A fifth byte that still has bit 7 set fails here instead of reading a sixth.
    if (n == kMaxCountBytes || !readBytes(s, &b, 1)) return false;
    magnitude |= uint64_t(b & 0x7F) << shift;
  }
  // Five bytes carry 34 bits; no writer produces more than 32 of them.
  if (magnitude > 0x80000000u) return false;
  // Negating 0x80000000 as int32_t would overflow, so this magnitude maps to INT32_MIN whatever
  // the sign bit says.
  if (magnitude == 0x80000000u)
    *value = INT32_MIN;
  else
    *value = negative ? -int32_t(magnitude) : int32_t(magnitude);
  return true;
}

// The length of a counted string whose bytes must all be left in the stream,
// so that a damaged count fails before anything is allocated.
static bool readTextLength(DataStream& s, int32_t* count) {
  if (!readCount(s, count)) return false;
  if (*count <= 0) {
    *count = 0;
    return true;
  }
  // Checked before the caller allocates, so a huge damaged count fails without an allocation.
  return s.length() - s.position() >= *count;
}

bool readString(DataStream& s, STRING* value) {
  int32_t count;
  if (!readTextLength(s, &count)) return false;
  if (count == 0) {
    *value = nullptr;
    return true;
  }
  STRING text = stringMake(nullptr, count);
  if (!text) return false;
  if (!readBytes(s, text->buffer + 1, count)) {
    stringUnlock(text);
    return false;
  }
  *value = text;
  return true;
}

bool readString(DataStream& s, std::string* value) {
  int32_t count;
  if (!readTextLength(s, &count)) return false;
  // The string is sized before reading; on a short read the call fails and the string keeps that
  // size.
  value->resize(size_t(count));
  return readBytes(s, value->data(), count);
}

static bool writeAll(DataStream& s, const void* bytes, int32_t count) {
  // A zero count succeeds without calling the stream.
  return count == 0 || s.write(bytes, count);
}

bool writeShort(DataStream& s, int16_t value) { return writeAll(s, &value, 2); }
bool writeLong(DataStream& s, int32_t value) { return writeAll(s, &value, 4); }

bool writeCount(DataStream& s, int32_t value) {
  uint8_t bytes[kMaxCountBytes];
  return writeAll(s, bytes, encodeCount(value, bytes));
}

bool writeLine(DataStream& s, STRING text) {
  static const uint8_t cr = 13;
  // A null text has length 0, so only the carriage return is written.
  return writeAll(s, stringCView(text), stringLength(text)) && writeAll(s, &cr, 1);
}

}  // namespace zv
