// Tests' stand-in for an image's data block: words at stable addresses,
// and string literals laid out as the image's compiler lays them out.
#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace zv::test {

// A data block in the making: words at stable addresses.
struct Data {
  Data() { words.reserve(1 << 16); }
  std::vector<uint32_t> words;

  uint32_t at(size_t index) const { return uint32_t(reinterpret_cast<uintptr_t>(&words[index])); }
  uint32_t end() const { return at(0) + uint32_t(words.size() * 4); }
  size_t put(uint32_t w) {
    words.push_back(w);
    return words.size() - 1;
  }
  uint32_t putAll(std::initializer_list<uint32_t> ws) {
    const size_t first = words.size();
    for (uint32_t w : ws) put(w);
    return at(first);
  }
  // A string literal: its record, then its buffer (length byte, text, NUL).
  uint32_t literal(const std::string& text) {
    const size_t record = words.size();
    for (int i = 0; i < 4; ++i) put(0);
    const size_t buffer = words.size();
    std::string bytes = char(text.size() > 255 ? 255 : text.size()) + text + '\0';
    while (bytes.size() % 4) bytes += '\0';
    for (size_t i = 0; i < bytes.size(); i += 4) {
      uint32_t w;
      std::memcpy(&w, bytes.data() + i, 4);
      put(w);
    }
    words[record] = 1;
    words[record + 1] = at(buffer);
    words[record + 2] = uint32_t(text.size());
    words[record + 3] = uint32_t(text.size());
    return at(record);
  }
};

// Blocks that outlive every test, as an image's data outlives its objects.
inline std::deque<Data>& blocks() {
  static std::deque<Data> all;
  return all;
}

}  // namespace zv::test
