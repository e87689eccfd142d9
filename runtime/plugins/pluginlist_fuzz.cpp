// Reads arbitrary bytes as a data block holding a plug-in list, after the
// first word, which says where the chain starts.  A word whose top byte is
// 0xA5 stands for an address inside the block (its low bytes the offset), as
// relocation would have made it; any other word is taken as it is.  Every
// record read must lie inside the block, its library too.
#include "plugins/pluginlist.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::vector<uint8_t> block(data + 4, data + size);
  const uint8_t* base = block.data();
  const uint32_t size32 = uint32_t(block.size());
  const uint32_t start = uint32_t(reinterpret_cast<uintptr_t>(base));
  uint32_t first;
  std::memcpy(&first, data, 4);
  auto relocated = [&](uint32_t w) { return w >> 24 == 0xA5 ? start + (w & 0xFFFFFF) : w; };
  const uint32_t list = relocated(first);
  for (uint32_t at = 0; at + 4 <= size32; at += 4) {
    uint32_t w;
    std::memcpy(&w, &block[at], 4);
    w = relocated(w);
    std::memcpy(&block[at], &w, 4);
  }
  std::vector<zv::EmbeddedPlugin> out;
  std::string error;
  if (!zv::readPluginList(list, base, size32, out, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const zv::EmbeddedPlugin& p : out) {
    if (p.library < base || p.library > base + size32 || p.length > size32 - uint32_t(p.library - base)) std::abort();
    if (p.name.empty() || p.name.find('\\') != std::string::npos) std::abort();
  }
  return 0;
}
