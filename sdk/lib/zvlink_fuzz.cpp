// zvlink on arbitrary object files: the object reader and the linker, then
// the loader's checks on whatever image comes out.
#include <cstddef>
#include <cstdint>

#include "linker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<zv::sdk::coff::Object> objects(1);
  objects[0].path = "fuzz.o";
  objects[0].bytes.assign(data, data + size);
  std::string error;
  if (!zv::sdk::coff::parse(objects[0], error)) return 0;
  zv::sdk::Image image;
  if (zv::sdk::linkObjects(objects, zv::sdk::LinkOptions{}, image, error) && !zv::sdk::checkImage(image, error))
    __builtin_trap();  // a linked image must pass the loader's checks
  return 0;
}
