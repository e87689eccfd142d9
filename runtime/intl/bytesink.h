// An append-only byte buffer over a std::string for the converters' inner
// loops: the caller asks for room once per character, then stores bytes
// with no further checks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zv::intl {

class ByteSink {
 public:
  ByteSink(std::string& out, size_t expected) : out_(out) {
    out_.clear();
    out_.resize(expected < 16 ? 16 : expected);
    p_ = reinterpret_cast<uint8_t*>(out_.data());
    end_ = p_ + out_.size();
  }
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;
  ~ByteSink() { out_.resize(size_t(p_ - reinterpret_cast<uint8_t*>(out_.data()))); }

  void room(size_t n) {
    if (size_t(end_ - p_) < n) grow(n);
  }
  void put(uint8_t c) { *p_++ = c; }
  void put(uint8_t a, uint8_t b) {
    p_[0] = a;
    p_[1] = b;
    p_ += 2;
  }
  void put(uint8_t a, uint8_t b, uint8_t c) {
    p_[0] = a;
    p_[1] = b;
    p_[2] = c;
    p_ += 3;
  }

 private:
  void grow(size_t n) {
    const size_t used = size_t(p_ - reinterpret_cast<uint8_t*>(out_.data()));
    out_.resize(used + n + out_.size());
    p_ = reinterpret_cast<uint8_t*>(out_.data()) + used;
    end_ = reinterpret_cast<uint8_t*>(out_.data()) + out_.size();
  }

  std::string& out_;
  uint8_t* p_;
  uint8_t* end_;
};

}  // namespace zv::intl
