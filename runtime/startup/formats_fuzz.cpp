// Feeds arbitrary bytes to the readers that start-up and zvdump share: the
// settings stream, the project item and class descriptors and the
// variable-length count.  Whatever they accept must read back the same when written again,
// and nothing they return may point outside the bytes they were given.
#include <cstdlib>

#include "objects/classdescriptor.h"
#include "startup/projectitems.h"
#include "startup/settings.h"
#include "startup/testsettings.h"
#include "text/datastream.h"
#include "text/memorystream.h"

namespace {

constexpr uint32_t kBase = 0x40000000, kCode = 0x10000000;

struct Block final : zv::ImageMemory {
  Block(const uint8_t* d, uint32_t n) : data(d), size(n) {}
  const uint8_t* data;
  uint32_t size;
  const uint8_t* bytes(uint32_t address, uint32_t n) const override {
    const uint32_t at = address - kBase;
    return address >= kBase && at <= size && size - at >= n ? data + at : nullptr;
  }
  // A code block of its own, below the data, for the class descriptors' routines.
  bool isRoutine(uint32_t address) const override { return address == 0 || (address >= kCode && address < kCode + 0x1000); }
  bool holds(const uint8_t* p, uint32_t n) const { return p >= data && p <= data + size && uint32_t(data + size - p) >= n; }
};

void settings(const uint8_t* data, uint32_t size) {
  zv::StoredSettings s;
  if (!zv::readStoredSettings(data, size, s)) return;
  // Written again with the fewest bytes, the stream is no longer than the
  // one read, and reads back to the same values.
  const std::vector<uint8_t> again = zv::test::settingsStream(s);
  zv::StoredSettings back;
  if (again.size() > size || !zv::readStoredSettings(again.data(), uint32_t(again.size()), back)) std::abort();
  if (back.fileTypeCode != s.fileTypeCode || back.word != s.word || back.languageCode != s.languageCode ||
      back.fileTypes != s.fileTypes || back.messages != s.messages || back.mdi != s.mdi || back.title != s.title)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  settings(data, uint32_t(size));

  // The bytes as a data block: a descriptor at each of its first words.
  const Block block(data, uint32_t(size));
  for (uint32_t at = 0; at < size && at < 256; at += 4) {
    zv::ProjectItem item;
    std::string error;
    const zv::ItemRead read = zv::readProjectItem(block, int32_t(at / 4 + 1), kBase + at, item, error);
    if (read == zv::ItemRead::kDamaged && error.empty()) std::abort();
    if (read != zv::ItemRead::kRead) continue;
    if (item.data && !block.holds(item.data, item.length)) std::abort();
    if (item.kind == ZV_ITEM_SETTINGS) settings(item.data, item.length);
  }
  // And a class descriptor at each: whatever is read lies in the block, and
  // every text it names can be taken out of it.
  for (uint32_t at = 0; at < size && at < 256; at += 4) {
    zv::ClassDescriptor d;
    std::string error;
    const zv::ClassRead read = zv::readClassDescriptor(block, kBase + at, d, error);
    if (read == zv::ClassRead::kDamaged && error.empty()) std::abort();
    if (read != zv::ClassRead::kRead) continue;
    if (d.virtualCount && !block.bytes(d.virtualTable, uint32_t(d.virtualCount) * 4)) std::abort();
    zv::literalText(block, d.name);
    for (const auto& m : d.methods) zv::literalText(block, m.name);
  }

  zv::MemoryStream counts(data, int32_t(size));
  int32_t value;
  while (zv::readCount(counts, &value)) {
  }
  if (counts.position() > counts.length()) std::abort();
  return 0;
}
