// The picture-data readers on arbitrary bytes: every format recognised and
// read must stay inside the data, and what reads must write back.
#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  DecodedImage image;
  bool read = false;
  switch (pictureFormat(data, size)) {
    case PictureFormat::kDib: read = readDib(data, size, image); break;
    case PictureFormat::kBmp: read = readBmpFile(data, size, image); break;
    default: break;
  }
  if (size >= 4 && uint64_t(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24) + 16 <= size) {
    // The plug-ins' reader trusts only what the header announces.
    const size_t need = packedDibSize(data);
    if (need && need <= size) {
      DecodedImage again;
      if (!readDib(data, need, again)) __builtin_trap();
    }
  }
  if (read) {
    if (image.pixels.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
    const std::vector<uint8_t> file = writeBmpFile(image.pixels.data(), image.width, image.height);
    DecodedImage back;
    if (!readBmpFile(file.data(), file.size(), back) || back.pixels != image.pixels) __builtin_trap();
  }
  return 0;
}
