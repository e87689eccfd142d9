// zvdump on arbitrary bytes: an image file or a packed executable.
#include <cstddef>
#include <cstdint>

#include "dump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::sdk::Bytes bytes(data, data + size);
  zv::sdk::Image image;
  zv::sdk::Form form;
  std::string error, text;
  if (zv::sdk::parseImageBytes(bytes, image, form, error)) zv::sdk::dumpImage(image, text, error);
  return 0;
}
