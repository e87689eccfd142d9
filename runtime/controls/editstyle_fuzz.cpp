// Feeds arbitrary bytes as style data to a text of 64 characters: the
// decoder must stay inside the bytes and the text, and what it formats must
// encode back to exactly the records it consumed.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/editstyle.h"

namespace {

struct Text : zv::CharFormatSource, zv::CharFormatSink {
  std::vector<zv::CharFormat> chars = std::vector<zv::CharFormat>(64);
  int32_t length() override { return int32_t(chars.size()); }
  bool uniformFormat(int32_t start, int32_t end, zv::CharFormat& f) override {
    if (start < 0 || end > length() || start >= end) std::abort();
    for (int32_t i = start + 1; i < end; ++i)
      if (!(chars[i] == chars[start])) return false;
    f = chars[start];
    return true;
  }
  void apply(int32_t start, int32_t end, const zv::CharFormat& f) override {
    if (start < 0 || end > length() || start >= end) std::abort();
    for (int32_t i = start; i < end; ++i) chars[i] = f;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Text text;
  const int32_t n = zv::decodeStyleData(data, int32_t(size), text.length(), text);
  if (n < 0 || n > text.length()) std::abort();
  text.chars.resize(size_t(n));
  Text again;
  const std::string encoded = zv::encodeStyleData(text);
  again.chars.resize(size_t(n));
  if (zv::decodeStyleData(reinterpret_cast<const uint8_t*>(encoded.data()), int32_t(encoded.size()), n, again) != n)
    std::abort();
  for (int32_t i = 0; i < n; ++i)
    if (!(again.chars[i] == text.chars[i])) std::abort();
  return 0;
}
