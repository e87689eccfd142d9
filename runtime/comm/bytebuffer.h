// The byte queues behind a connection's receive and send buffers.
//
// Bytes are appended at the back and consumed from the front by moving a
// read position, so a large transfer taken in many pieces costs time in
// proportion to its bytes: nothing is copied again per piece except when
// the consumed front is reclaimed, and that happens only once it outweighs
// what is still queued.
#pragma once
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "text/string.h"

namespace zv {

// Room made for a receive is written by the system at once: filling it
// with zeros first would cost a pass over every byte received.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

class ByteBuffer {
 public:
  int32_t size() const { return int32_t(bytes_.size() - start_); }
  bool empty() const { return start_ == bytes_.size(); }
  const uint8_t* data() const { return bytes_.data() + start_; }

  void append(const void* p, int32_t n) {
    if (n <= 0) return;
    reclaim();
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void append(STRING s) { append(stringCView(s), stringLength(s)); }

  // Room for n more bytes at the back, to be filled and then kept with
  // commit (or given back with commit(0)).
  uint8_t* reserve(int32_t n) {
    reclaim();
    const size_t old = bytes_.size();
    bytes_.resize(old + size_t(n));
    reserved_ = old;
    return bytes_.data() + old;
  }
  void commit(int32_t kept) { bytes_.resize(reserved_ + size_t(kept > 0 ? kept : 0)); }

  void drop(int32_t n) {
    if (n >= size()) {
      clear();
      return;
    }
    if (n > 0) start_ += size_t(n);
  }

  // The first n bytes (all when n is larger) as a string, consumed or not.
  STRING take(int32_t n) {
    STRING s = peek(n);
    drop(n);
    return s;
  }
  STRING peek(int32_t n) const {
    if (n > size()) n = size();
    return n > 0 ? stringMake(data(), n) : nullptr;
  }

  void clear() {
    bytes_.clear();
    start_ = 0;
  }

 private:
  void reclaim() {
    if (start_ == 0) return;
    if (start_ == bytes_.size()) {
      clear();
    } else if (start_ >= bytes_.size() - start_) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(start_));
      start_ = 0;
    }
  }

  std::vector<uint8_t, UninitialisedAllocator<uint8_t>> bytes_;
  size_t start_ = 0;
  size_t reserved_ = 0;
};

}  // namespace zv
