// Data streams: one small interface over byte sources (memory here, files in
// the file layer), and the helpers that read and write structured values
// through it: fixed-size fields, variable-length counts and counted strings.
//
// Every helper reports failure as false and never reads past what the
// stream gives it: a truncated source fails, it is not followed.
#pragma once
#include <cstdint>
#include <string>

#include "text/string.h"

namespace zv {

// The operations every stream supplies, in this order.  Destroying a stream
// (delete) closes it and frees it.
class DataStream {
 public:
  virtual ~DataStream() = default;
  // Copies up to count bytes and reports how many; false when nothing could
  // be read (at the end, on an error, or for a negative count).
  virtual bool read(void* buffer, int32_t count, int32_t* countRead) = 0;
  virtual bool write(const void* buffer, int32_t count) = 0;
  virtual void close() = 0;
  virtual bool atEnd() = 0;
  virtual void setPosition(int32_t offset) = 0;
  virtual int32_t length() = 0;
  virtual bool setLength(int32_t n) = 0;
  virtual int32_t position() = 0;
};

// The variable-length count.  First byte: bit 7 more bytes follow, bit 6
// negative, bits 0-5 the lowest magnitude bits; each further byte: bit 7
// more, bits 0-6 the next magnitude bits.  At most five bytes; the magnitude
// 0x80000000 stands for -2147483648 whatever the sign bit says.
constexpr int kMaxCountBytes = 5;
// Writes the fewest bytes into out and returns how many (1 to 5).
int encodeCount(int32_t value, uint8_t out[kMaxCountBytes]);

// Readers: true only when the whole value was read.
bool readBytes(DataStream& s, void* buffer, int32_t count);  // 1, 2 or 4 bytes, stored order
bool readCount(DataStream& s, int32_t* value);
// A count and that many bytes.  A count of 0 or less is the empty string; a
// count beyond the bytes left fails before anything is allocated.
bool readString(DataStream& s, STRING* value);
// The same as bytes, for readers that make no language values.
bool readString(DataStream& s, std::string* value);

// Writers.
bool writeShort(DataStream& s, int16_t value);  // host order
bool writeLong(DataStream& s, int32_t value);   // host order
bool writeCount(DataStream& s, int32_t value);
bool writeLine(DataStream& s, STRING text);  // the text and a carriage return

}  // namespace zv
