// The output buffer of the converters' inner loops: a std::string sized
// ahead and written through a plain pointer that the loop keeps in a local
// (a pointer kept in an object would be reloaded after every byte store,
// which may alias it).  The loop asks for room before a character when its
// output can outgrow the input's estimate.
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
  }
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  uint8_t* start() { return base(); }

  // Room for n more bytes at p; returns where p is afterwards.
  uint8_t* room(uint8_t* p, size_t n) {
    if (size_t(base() + out_.size() - p) >= n) return p;
    const size_t used = size_t(p - base());
    out_.resize(used + n + out_.size());
    return base() + used;
  }

  // Ends the output at p.
  void finish(uint8_t* p) { out_.resize(size_t(p - base())); }

 private:
  uint8_t* base() { return reinterpret_cast<uint8_t*>(out_.data()); }
  std::string& out_;
};

}  // namespace zv::intl
