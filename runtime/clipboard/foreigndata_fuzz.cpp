// The readers of other programs' clipboard and drop data on arbitrary
// blocks: each must stay inside the block, and what it reads must make
// sense of it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "clipboard/foreigndata.h"

namespace {

std::string latin(std::u16string_view w) {
  std::string out;
  for (char16_t u : w) out.push_back(u < 0x100 ? char(u) : '?');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  // A copy of exactly the block's size, so that reading past it is caught.
  auto* block = new uint8_t[size ? size : 1];
  if (size) std::memcpy(block, data, size);

  const std::string_view text = foreignText(block, size);
  if (text.size() > size || text.find('\0') != std::string_view::npos) __builtin_trap();
  if (text.size() < size && block[text.size()] != 0) __builtin_trap();

  DecodedImage image;
  if (foreignDib(block, size, image) && image.pixels.size() != size_t(image.width) * size_t(image.height))
    __builtin_trap();

  std::vector<std::string> paths;
  if (foreignFileList(block, size, latin, paths)) {
    size_t bytes = 0;
    for (const std::string& p : paths) {
      if (p.empty()) __builtin_trap();
      bytes += p.size() + 1;
    }
    if (bytes > size) __builtin_trap();
    // ANSI paths written back read back the same.
    const bool wide = size >= 20 && (block[16] | block[17] | block[18] | block[19]) != 0;
    if (!wide) {
      bool clean = true;
      for (const std::string& p : paths) clean = clean && p.find('\0') == std::string::npos;
      std::vector<std::string> again;
      const std::vector<uint8_t> written = fileListBlock(paths);
      if (clean && (!foreignFileList(written.data(), written.size(), latin, again) || again != paths)) __builtin_trap();
    }
  } else if (!paths.empty()) {
    __builtin_trap();
  }
  delete[] block;
  return 0;
}
