/*
 * Finds the file offset of the 8-byte locator resource in a 32-bit PE file. It follows the DOS
 * header to the PE header and optional header, then the resource data directory. It then walks the
 * resource tree by type name "ZEVURI", id 101 and the first language, down to a data entry.
 * Addresses are mapped to file offsets through the section table. Reader returns 0 for any
 * out-of-range read and clears its sticky ok flag, so each step checks ok rather than testing
 * every offset.
 */
#include "pe.h"

namespace zv::sdk {

namespace {

// Offsets are 64-bit, so at + 4 cannot wrap even when a 32-bit offset from the file is near its
// maximum.
struct Reader {
  const Bytes& b;
  bool ok = true;
  uint32_t u16(uint64_t at) {
    if (at + 2 > b.size()) return ok = false, 0;
    return le16(b.data() + at);
  }
  uint32_t u32(uint64_t at) {
    if (at + 4 > b.size()) return ok = false, 0;
    return le32(b.data() + at);
  }
};

constexpr char kType[] = "ZEVURI";
constexpr uint32_t kLocatorId = 101;

}  // namespace

bool findLocator(const Bytes& exe, uint32_t& offset, std::string& error) {
  Reader r{exe};
  // At least 0x40 bytes are needed to read the PE header offset at 0x3C.
  if (exe.size() < 0x40 || exe[0] != 'M' || exe[1] != 'Z') {
    error = "not a Windows executable";
    return false;
  }
  const uint64_t pe = r.u32(0x3C);
  // Checks the "PE\0\0" signature and machine 0x14C (i386). A failed read yields 0 and fails the
  // comparison as well.
  if (r.u32(pe) != 0x00004550 || r.u16(pe + 4) != 0x014C || !r.ok) {
    error = "not a 32-bit Windows executable";
    return false;
  }
  const uint32_t sections = r.u16(pe + 6);
  const uint64_t optional = pe + 24, optionalSize = r.u16(pe + 20);
  // 0x10B is the PE32 magic. The count at optional + 92 must reach 3 for data directory 2, the
  // resource table at optional + 96 + 16, to exist.
  if (r.u16(optional) != 0x10B || r.u32(optional + 92) < 3 || !r.ok) {
    error = "not a 32-bit Windows executable";
    return false;
  }
  const uint32_t rsrcRva = r.u32(optional + 96 + 2 * 8);
  const uint64_t table = optional + optionalSize;
  // Maps an address of the loaded image to its place in the file.
  auto fileOffset = [&](uint32_t rva, uint64_t& at) {
    // Section headers are 40 bytes: VirtualAddress at 12, SizeOfRawData at 16, PointerToRawData at
    // 20. With va 0x3000 and ptr 0x1800, rva 0x3010 maps to 0x1810. Addresses beyond the raw size
    // do not map.
    for (uint32_t i = 0; i < sections; ++i) {
      const uint64_t s = table + 40ull * i;
      const uint32_t va = r.u32(s + 12), raw = r.u32(s + 16), ptr = r.u32(s + 20);
      if (!r.ok) return false;
      if (rva >= va && rva - va < raw) {
        at = uint64_t(ptr) + (rva - va);
        return at < exe.size();
      }
    }
    return false;
  };
  uint64_t root;
  if (!rsrcRva || !fileOffset(rsrcRva, root)) {
    error = "the executable has no resources";
    return false;
  }
  // One level of the resource tree: the entry whose name (type level) or id
  // matches; its target offset within the resource section.
  auto entry = [&](uint64_t dir, bool byName, uint32_t& target) {
    const uint32_t named = r.u16(dir + 12), ids = r.u16(dir + 14);
    for (uint32_t i = 0; i < named + ids && r.ok; ++i) {
      const uint64_t e = dir + 16 + 8ull * i;
      const uint32_t name = r.u32(e), to = r.u32(e + 4);
      bool match;
      if (byName) {
        match = (name & 0x80000000) != 0;
        const uint64_t s = root + (name & 0x7FFFFFFF);
        if (match) match = r.u16(s) == sizeof kType - 1;
        for (uint32_t c = 0; match && c < sizeof kType - 1; ++c) {
          uint32_t ch = r.u16(s + 2 + 2 * c);
          if (ch >= 'a' && ch <= 'z') ch -= 32;
          match = ch == uint8_t(kType[c]);
        }
      } else {
        match = !(name & 0x80000000) && name == kLocatorId;
      }
      if (match && r.ok) {
        target = to;
        return true;
      }
    }
    return false;
  };
  uint32_t types, ids, language;
  // Both the type and the id entries must point to subdirectories, marked by the high bit.
  if (!entry(root, true, types) || !(types & 0x80000000) ||
      !entry(root + (types & 0x7FFFFFFF), false, ids) || !(ids & 0x80000000)) {
    error = "the executable has no locator resource (ZEVURI 101); is it the runtime?";
    return false;
  }
  const uint64_t languages = root + (ids & 0x7FFFFFFF);
  if (r.u16(languages + 12) + r.u16(languages + 14) == 0 || !r.ok) {
    error = "the locator resource is empty";
    return false;
  }
  // Only the first language entry is used, and it must point to a data entry, with the high bit
  // clear.
  language = r.u32(languages + 16 + 4);
  if (language & 0x80000000) {
    error = "the locator resource is malformed";
    return false;
  }
  const uint64_t data = root + language;
  const uint32_t rva = r.u32(data), size = r.u32(data + 4);
  uint64_t at;
  // The data entry holds an address and a size. The size must be exactly 8, and all 8 bytes must
  // lie inside the file.
  if (!r.ok || size != 8 || !fileOffset(rva, at) || at + 8 > exe.size()) {
    error = "the locator resource is malformed";
    return false;
  }
  offset = uint32_t(at);
  return true;
}

}  // namespace zv::sdk
