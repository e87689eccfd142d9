// The memory service against the system heap and malloc, and linking an
// image of the carried application's size against reading its blocks.
#include <windows.h>

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/memory.h"
#include "startup/image.h"
#include "startup/services.h"

namespace {

// One operation of the allocation workload: which slot to refill and the
// size of the new block.  Most blocks die young (a temporary string), some
// live for a while (a list node), a few for long (an object).
struct Op {
  // Slots 0..15 are short-lived, 16..1039 medium and 1040..17423 long-lived, which is why
  // timeWorkload allocates 1040 + 16384 slots.
  uint32_t slot;
  uint16_t size;
};

// The fixed seed makes every allocator replay the same sequence. kind 0..69 refills one of only 16
// slots, so those blocks die soon; 70..94 refills one of 1,024 slots; 95..99 refills one of 16,384
// slots.
std::vector<Op> workload(size_t count) {
  std::mt19937 rng(12345);
  std::vector<Op> ops(count);
  std::uniform_int_distribution<int> smallSize(8, 64), anySize(8, 252), pick(0, 99);
  for (auto& op : ops) {
    const int kind = pick(rng);
    if (kind < 70) op.slot = rng() % 16;            // short-lived
    else if (kind < 95) op.slot = 16 + rng() % 1024;  // medium
    else op.slot = 1040 + rng() % 16384;              // long-lived
    // Kinds below 80 take 8..64 bytes and the rest 8..252 bytes. So medium slots with kind 70..79
    // also get small blocks, and the largest size, 252, fits the uint16_t.
    op.size = uint16_t(kind < 80 ? smallSize(rng) : anySize(rng));
  }
  return ops;
}

template <class Alloc, class Free>
double timeWorkload(const std::vector<Op>& ops, Alloc alloc, Free release) {
  // Each slot keeps its size as well as its pointer, because zv::release is given the size of the
  // block it frees.
  std::vector<std::pair<void*, uint16_t>> slots(1040 + 16384, {nullptr, 0});
  const double start = now();
  for (const Op& op : ops) {
    auto& s = slots[op.slot];
    // Freeing the slot's old block before allocating its replacement keeps at most one live block
    // per slot.
    if (s.first) release(s.first, s.second);
    s.first = alloc(op.size);
    // Writing one byte makes every allocator hand back memory that is really used, not just an
    // address.
    static_cast<char*>(s.first)[0] = 1;
    s.second = op.size;
  }
  // Blocks still live at the end are freed inside the timed span, so every allocator pays for its
  // whole lifetime.
  for (auto& s : slots)
    if (s.first) release(s.first, s.second);
  return now() - start;
}

// Each allocator's figure is its best of three rounds over the same ten million operations.
void benchMemory() {
  const auto ops = workload(10'000'000);
  HANDLE heap = GetProcessHeap();
  double zvBest = 1e9, heapBest = 1e9, mallocBest = 1e9;
  for (int round = 0; round < 3; ++round) {
    zvBest = std::min(zvBest, timeWorkload(ops, [](int n) { return zv::allocate(n); },
                                           [](void* p, int n) { zv::release(p, n); }));
    heapBest = std::min(heapBest, timeWorkload(ops, [heap](int n) { return HeapAlloc(heap, 0, n); },
                                               [heap](void* p, int) { HeapFree(heap, 0, p); }));
    mallocBest = std::min(mallocBest, timeWorkload(ops, [](int n) { return std::malloc(n); },
                                                   [](void* p, int) { std::free(p); }));
  }
  // The floor returns one shared 64-byte buffer and frees nothing, so it times the loop and the
  // single byte write alone. Only byte 0 is touched, so 64 bytes are enough.
  static char arena[64];
  const double floor = timeWorkload(ops, [](int) { return static_cast<void*>(arena); }, [](void*, int) {});
  std::printf("memory: workload floor (no allocator) %.3f s\n", floor);
  std::printf("memory: 10M mixed blocks of 8..252 bytes: zv %.3f s, HeapAlloc %.3f s, malloc %.3f s\n", zvBest,
              heapBest, mallocBest);
  // Both ratios are baseline time over zv time, so a value above 1 means zv was faster.
  std::printf("memory: HeapAlloc/zv = %.2f (want >= 3), malloc/zv = %.2f (want >= 1)\n", heapBest / zvBest,
              mallocBest / zvBest);
}

// An image of the carried application's shape: 0x38729 code bytes, 9,867
// call sites over 137 names (five of them plug-in imports), 1,533 data
// fix-ups, 883 relocated words in 1,420 opcodes.
struct Synthetic {
  // There is one byte vector per block, indexed by kCode, kLinks, kData and kRelocations.
  std::vector<uint8_t> blocks[zv::image::kBlockCount];
};

// Appends v little-endian: 0x01020304 becomes 04 03 02 01.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

Synthetic synthesise() {
  Synthetic s;
  auto& code = s.blocks[zv::image::kCode];
  auto& links = s.blocks[zv::image::kLinks];
  auto& data = s.blocks[zv::image::kData];
  auto& relocs = s.blocks[zv::image::kRelocations];
  code.assign(0x38729, 0x90);
  data.assign(0xE8A18, 0);
  std::mt19937 rng(7);
  // Sites and fix-ups on distinct 8-byte cells.
  std::vector<uint32_t> cells(0x38729 / 8 - 1);
  // 0x38729 / 8 - 1 = 28,900 cells, starting at offset 8, every 8 bytes. The last one, 231,200,
  // still has four bytes before the end at 231,209. next walks the shuffled list, so no cell is
  // used twice: 1,533 + 9,867 = 11,400 ≤ 28,900.
  for (uint32_t i = 0; i < cells.size(); ++i) cells[i] = 8 + i * 8;
  std::shuffle(cells.begin(), cells.end(), rng);
  size_t next = 0;
  // Each data fix-up record is tag byte 2 followed by its 32-bit offset.
  for (int i = 0; i < 1533; ++i) {
    links.push_back(2);
    put32(links, cells[next++]);
  }
  const char* plugin[] = {"!MBevelButton!DeleteAllRows", "!MBevelButton!AddSeparator",
                          "!MBevelButton!AddRow(text As String)", "!MBevelButton!List(row As Integer) As String",
                          "!GBevelButton!MenuValue"};
  const int sites = 9867, names = 137;
  // The first five names are plug-in imports. The rest come from kServiceSlots, picked by (n * 7)
  // mod its count. 9,867 = 137 × 72 + 3, so names 0..2 get 73 sites and the others 72.
  for (int n = 0; n < names; ++n) {
    const std::string name = n < 5 ? plugin[n] : zv::kServiceSlots[(n * 7) % zv::kServiceSlotCount].name;
    const int count = sites / names + (n < sites % names ? 1 : 0);
    std::vector<uint32_t> chain(cells.begin() + long(next), cells.begin() + long(next + count));
    next += size_t(count);
    // The sites of one name form a chain in the code. Each holds the offset of the next site, and
    // the last holds 0. The links record is tag 1, the head offset, a length byte, then the name.
    for (int k = 0; k < count; ++k) zv::putLe32(&code[chain[k]], k + 1 < count ? chain[k + 1] : 0);
    links.push_back(1);
    put32(links, chain[0]);
    links.push_back(uint8_t(name.size()));
    links.insert(links.end(), name.begin(), name.end());
  }
  // 1,420 opcodes: 724 skips and 696 runs relocating 883 words in all.
  uint32_t words = 883;
  // Each opcode is a 16-bit little-endian word. An even i below 1,448 is a skip: 0x8000 plus
  // 0..1023. Otherwise it is a run, with the word count minus 1 in the low bits.
  for (int i = 0; i < 1420; ++i) {
    uint16_t op;
    if (i % 2 == 0 && i / 2 < 724) op = uint16_t(0x8000 | (rng() % 1024));
    else {
      const int runsLeft = 696 - (i - std::min(i / 2 + 1, 724));
      // While more than one run is left, a run takes 1 or 2 words, capped so that at least
      // runsLeft - 1 words remain. The last run takes whatever is left.
      const uint32_t n = runsLeft > 1 ? std::min<uint32_t>(words - uint32_t(runsLeft - 1), 1 + rng() % 2) : words;
      words -= n;
      op = uint16_t((i % 3 ? 0x4200 : 0x4000) | (n - 1));
    }
    relocs.push_back(uint8_t(op));
    relocs.push_back(uint8_t(op >> 8));
  }
  return s;
}

// Answers the linker's questions without a real runtime. A known service at slot k resolves to
// 0x401000 + 16k, so slot 2 gives 0x401020, and an unknown one gives 0. Deferred names are only
// recorded, with the head of their chain.
struct Target : zv::image::LinkTarget {
  // Service names are looked up ignoring case, through lstrcmpiA.
  zv::ServiceIndex index{[](const char* a, const char* b) { return lstrcmpiA(a, b); }};
  std::vector<std::pair<std::string, uint32_t>> deferred;
  uint32_t service(const std::string& name) override {
    const int slot = index.find(name);
    return slot < 0 ? 0 : 0x401000 + uint32_t(slot) * 16;
  }
  uint32_t missingService(const std::string&) override { return 0x400000; }
  uint32_t libraryRoutine(const std::string&, const std::string&, std::string&) override { return 0; }
  void defer(const std::string& name, uint32_t head) override { deferred.emplace_back(name, head); }
};

// Writes the four blocks to temporary files once. Then, for 30 rounds, it reads them back and
// links and relocates them, keeping the best time of each step.
void benchLink() {
  const Synthetic s = synthesise();
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string dir = std::string(tmp);
  for (int b = 0; b < zv::image::kBlockCount; ++b) {
    HANDLE f = CreateFileA((dir + "zvbench_" + zv::image::kDevelopmentFiles[b]).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD put;
    WriteFile(f, s.blocks[b].data(), DWORD(s.blocks[b].size()), &put, nullptr);
    CloseHandle(f);
  }
  double readBest = 1e9, linkBest = 1e9;
  for (int round = 0; round < 30; ++round) {
    std::vector<uint8_t> blocks[zv::image::kBlockCount];
    double t0 = now();
    for (int b = 0; b < zv::image::kBlockCount; ++b) {
      HANDLE f = CreateFileA((dir + "zvbench_" + zv::image::kDevelopmentFiles[b]).c_str(), GENERIC_READ,
                             FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      blocks[b].resize(GetFileSize(f, nullptr));
      DWORD got;
      ReadFile(f, blocks[b].data(), DWORD(blocks[b].size()), &got, nullptr);
      CloseHandle(f);
    }
    readBest = std::min(readBest, now() - t0);
    // Built before t0 is taken, so building the name index is not counted in the link time.
    Target target;  // builds its name index, as the loader does once
    std::string error;
    t0 = now();
    auto& code = blocks[zv::image::kCode];
    auto& data = blocks[zv::image::kData];
    // relocate runs only if link returned true. A refusal from either leaves its reason in error.
    const bool ok =
        zv::image::link(code.data(), uint32_t(code.size()), 0x10000000, blocks[zv::image::kLinks].data(),
                        uint32_t(blocks[zv::image::kLinks].size()), 0x20000000, target, error) &&
        zv::image::relocate(data.data(), uint32_t(data.size()), blocks[zv::image::kRelocations].data(),
                            uint32_t(blocks[zv::image::kRelocations].size()), 0x10000000, 0x20000000, error);
    linkBest = std::min(linkBest, now() - t0);
    // A refused image ends the benchmark with its reason and no timings.
    if (!ok) {
      std::printf("link: synthetic image refused: %s\n", error.c_str());
      return;
    }
  }
  for (int b = 0; b < zv::image::kBlockCount; ++b)
    DeleteFileA((dir + "zvbench_" + zv::image::kDevelopmentFiles[b]).c_str());
  std::printf("link: carried-size image: read 4 blocks %.3f ms, link+relocate %.3f ms\n", readBest * 1e3,
              linkBest * 1e3);
  // Below 1.5 means that linking and relocating cost less than one and a half times reading the
  // blocks.
  std::printf("link: (link+relocate)/read = %.2f (want < 1.5)\n", linkBest / readBest);
}

}  // namespace

int main() {
  benchMemory();
  benchLink();
  return 0;
}
