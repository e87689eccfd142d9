// zvpack --extract on arbitrary executables: locator, image and resource
// block taken apart, then the image packed again onto a runtime stand-in.
#include <cstddef>
#include <cstdint>

#include "imagefile.h"
#include "testpe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::sdk::Bytes bytes(data, data + size);
  zv::sdk::Image image;
  zv::sdk::Form form;
  std::string error;
  if (!zv::sdk::parseImageBytes(bytes, image, form, error) || form != zv::sdk::Form::kPacked) return 0;
  static const zv::sdk::test::TestPe runtime = zv::sdk::test::makeTestPe();
  zv::sdk::Bytes exe;
  if (zv::sdk::pack(runtime.bytes, image, exe, error)) {
    zv::sdk::Image back;
    if (!zv::sdk::parseImageBytes(exe, back, form, error) || back.blocks[0] != image.blocks[0] ||
        back.resources != image.resources)
      __builtin_trap();
  }
  return 0;
}
