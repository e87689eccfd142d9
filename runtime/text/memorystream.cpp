/*
 * A stream over memory that reads a given block in place and copies it into an owned, growing
 * block on the first write or length change. The position stays between 0 and the length.
 * Scrambling XORs each byte with a running state that then takes in the plain byte, so reading
 * from the same starting state undoes writing.
 */
#include "text/memorystream.h"

#include <cstring>

#include "base/memory.h"

namespace zv {

MemoryStream::MemoryStream(const void* block, int32_t size)
    : borrowed_(static_cast<const uint8_t*>(block)), length_(block && size > 0 ? size : 0) {}

MemoryStream::~MemoryStream() { release(owned_, capacity_); }

// Makes the stream own at least size bytes, keeping its bytes.
bool MemoryStream::reserve(int32_t size) {
  if (owned_ && size <= capacity_) return true;
  int32_t capacity = capacity_ > 0 ? capacity_ : 64;
  while (capacity < size) capacity = capacity > INT32_MAX / 2 ? INT32_MAX : capacity * 2;
  auto* block = static_cast<uint8_t*>(allocate(capacity, true));
  if (!block) return false;
  // The old bytes are copied before the old owned block is released.
  if (length_ > 0) std::memcpy(block, data(), size_t(length_));
  release(owned_, capacity_);
  owned_ = block;
  capacity_ = capacity;
  borrowed_ = nullptr;
  return true;
}

bool MemoryStream::read(void* buffer, int32_t count, int32_t* countRead) {
  *countRead = 0;
  // At the end, or for a negative count, nothing is read and the call fails.
  if (count < 0 || position_ >= length_) return false;
  const int32_t n = count < length_ - position_ ? count : length_ - position_;
  const uint8_t* from = data() + position_;
  auto* to = static_cast<uint8_t*>(buffer);
  if (scrambling_) {
    for (int32_t i = 0; i < n; i++) {
      const uint8_t plain = uint8_t(from[i] ^ state_);
      to[i] = plain;
      // The state takes in the plain byte, as write does, so both sides stay in step.
      state_ ^= plain;
    }
  } else if (n > 0) {
    std::memcpy(to, from, size_t(n));
  }
  position_ += n;
  *countRead = n;
  return true;
}

bool MemoryStream::write(const void* buffer, int32_t count) {
  // Keeps position plus count from overflowing int32_t.
  if (count < 0 || count > INT32_MAX - position_) return false;
  const int32_t end = position_ + count;
  // reserve is called even for a count of 0, so any write moves a given block into an owned copy.
  if (!reserve(end > length_ ? end : length_)) return false;
  if (end > length_) length_ = end;
  const auto* from = static_cast<const uint8_t*>(buffer);
  uint8_t* to = owned_ + position_;
  if (scrambling_) {
    for (int32_t i = 0; i < count; i++) {
      to[i] = uint8_t(from[i] ^ state_);
      state_ ^= from[i];
    }
  } else if (count > 0) {
    std::memcpy(to, from, size_t(count));
  }
  position_ = end;
  return true;
}

void MemoryStream::setPosition(int32_t offset) {
  position_ = offset < 0 ? 0 : offset > length_ ? length_ : offset;
}

bool MemoryStream::setLength(int32_t n) {
  if (n < 0 || !reserve(n)) return false;
  // Bytes added by growing are zeroed.
  if (n > length_) std::memset(owned_ + length_, 0, size_t(n - length_));
  length_ = n;
  if (position_ > length_) position_ = length_;
  return true;
}

}  // namespace zv
