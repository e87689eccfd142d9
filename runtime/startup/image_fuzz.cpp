// Feeds random images to the linker and the relocation stream: they must be
// linked or refused, never followed outside their blocks.
#include "startup/image.h"

#include <cstring>
#include <string>
#include <vector>


namespace {
struct Target : zv::image::LinkTarget {
  uint32_t service(const std::string& name) override { return name.size() & 1 ? 0x1000 : 0; }
  uint32_t missingService(const std::string&) override { return 0x2000; }
  uint32_t libraryRoutine(const std::string& lib, const std::string&, std::string& error) override {
    if (lib.empty()) error = "no library";
    return lib.empty() ? 0 : 0x3000;
  }
  void defer(const std::string&, uint32_t) override {}
};
}  // namespace

// Input: u16 code length, u16 data length, u16 link-record length, then the
// link records, the relocation stream, and bytes that fill the code block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
  if (size < 6) return 0;
  const uint32_t codeLength = (in[0] | in[1] << 8) % 8192;
  const uint32_t dataLength = (in[2] | in[3] << 8) % 8192;
  uint32_t linksLength = in[4] | in[5] << 8;
  in += 6, size -= 6;
  if (linksLength > size) linksLength = uint32_t(size);
  std::vector<uint8_t> links(in, in + linksLength);
  std::vector<uint8_t> rest(in + linksLength, in + size);
  std::vector<uint8_t> code(codeLength), data(dataLength);
  for (uint32_t i = 0; i < codeLength && !rest.empty(); ++i) code[i] = rest[i % rest.size()];
  Target target;
  std::string error;
  zv::image::link(code.data(), codeLength, 0x400000, links.data(), linksLength, 0x800000, target, error);
  zv::image::relocate(data.data(), dataLength, rest.data(), uint32_t(rest.size()), 0x400000, 0x800000, error);
  zv::image::BlockView blocks[zv::image::kBlockCount];
  zv::image::splitPacked(in, size, blocks, error);
  return 0;
}
