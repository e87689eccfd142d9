// The memory stream: the data-stream operations over a byte block, with an
// optional running exclusive-or that scrambles what passes through.
//
// The stream either owns its block (grown on demand, freed with the stream)
// or reads a block it is given, which it never writes: the first write or
// change of length moves the bytes into a block of its own.  The block comes
// from the memory service and may fail to grow; the write then fails.
#pragma once
#include <cstdint>

#include "text/datastream.h"

namespace zv {

class MemoryStream final : public DataStream {
 public:
  MemoryStream() = default;
  // Reads the given block: position 0, length = size.
  MemoryStream(const void* block, int32_t size);
  ~MemoryStream() override;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  bool read(void* buffer, int32_t count, int32_t* countRead) override;
  bool write(const void* buffer, int32_t count) override;
  void close() override {}
  bool atEnd() override { return position_ >= length_; }
  void setPosition(int32_t offset) override;
  int32_t length() override { return length_; }
  bool setLength(int32_t n) override;
  int32_t position() override { return position_; }

  // Each byte read becomes stored ^ low byte of the state, each byte written
  // plain ^ low byte of the state; either way the state then takes ^= plain.
  void setScrambling(bool on, uint32_t state) {
    scrambling_ = on;
    state_ = state;
  }

  const uint8_t* data() const { return owned_ ? owned_ : borrowed_; }

 private:
  bool reserve(int32_t size);

  const uint8_t* borrowed_ = nullptr;
  uint8_t* owned_ = nullptr;
  int32_t capacity_ = 0;  // of owned_
  int32_t length_ = 0;
  int32_t position_ = 0;
  bool scrambling_ = false;
  uint32_t state_ = 0;
};

}  // namespace zv
