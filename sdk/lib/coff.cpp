/*
 * Reads the bytes of an i386 COFF object into its sections, relocations and symbols, checking that
 * every table and range it uses lies inside the file. parse reads the file header first, then
 * finds the string table just past the symbol table, since long section and symbol names refer to
 * it. It then checks each relocation against the finished symbol list and its section's bytes. The
 * first fault sets error to the object's path and a reason and returns false, leaving o partly
 * filled. Section bytes point into o.bytes rather than copying it.
 */
#include "coff.h"

#include <cstring>

namespace zv::sdk::coff {

namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr size_t kFileHeader = 20, kSectionHeader = 40, kSymbolSize = 18, kRelocationSize = 10;

// Compares length against size - offset only once offset <= size is known, so a huge offset or
// length cannot wrap the sum.
bool fits(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

// A name of the string table, bounded by the table's end.
bool tableName(const Bytes& b, uint64_t table, uint32_t tableSize, uint32_t offset, std::string& name) {
  // Offsets below 4 fall inside the table's own size word. memchr is bounded by the table's end,
  // so a name with no zero byte fails instead of reading past it.
  if (offset < 4 || offset >= tableSize) return false;
  const char* s = reinterpret_cast<const char*>(b.data() + table + offset);
  const void* end = std::memchr(s, 0, tableSize - offset);
  if (!end) return false;
  name.assign(s, static_cast<const char*>(end) - s);
  return true;
}

}  // namespace

bool parse(Object& o, std::string& error) {
  const Bytes& b = o.bytes;
  const size_t size = b.size();
  auto fail = [&](const std::string& why) {
    error = o.path + ": " + why;
    return false;
  };
  if (size < kFileHeader) return fail("not an i686 COFF object (too short)");
  const uint8_t* h = b.data();
  if (le16(h) != kMachineI386) return fail("not an i686 COFF object");
  const uint32_t sectionCount = le16(h + 2);
  const uint32_t symbolsAt = le32(h + 8), symbolCount = le32(h + 12);
  // Section headers follow the file header plus the optional header, whose size is the word at
  // byte 16.
  const uint64_t sectionsAt = kFileHeader + uint64_t(le16(h + 16));
  if (!fits(size, sectionsAt, uint64_t(sectionCount) * kSectionHeader))
    return fail("its section table runs past the end of the file");
  const uint64_t symbolBytes = uint64_t(symbolCount) * kSymbolSize;
  if (!fits(size, symbolsAt, symbolBytes)) return fail("its symbol table runs past the end of the file");
  const uint64_t table = symbolsAt + symbolBytes;
  // Without symbols the string table is optional. Its size stays 4, the size word alone, so any
  // long-name lookup then fails.
  uint32_t tableSize = 4;
  if (symbolCount > 0 && fits(size, table, 4)) tableSize = le32(b.data() + table);
  if (symbolCount > 0 && (tableSize < 4 || !fits(size, table, tableSize)))
    return fail("its string table runs past the end of the file");

  o.sections.assign(sectionCount, Section{});
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint8_t* s = b.data() + sectionsAt + uint64_t(i) * kSectionHeader;
    Section& sec = o.sections[i];
    // Nine zeroed bytes let an eight-byte name without a terminator still end.
    char shortName[9] = {};
    std::memcpy(shortName, s, 8);
    sec.name = shortName;
    // A "/n" name is a decimal offset into the string table. Non-digits parse as 0, which
    // tableName rejects.
    if (shortName[0] == '/') {
      const uint32_t at = uint32_t(std::strtoul(shortName + 1, nullptr, 10));
      if (!tableName(b, table, tableSize, at, sec.name)) return fail("section " + std::to_string(i + 1) + " has a bad name");
    }
    sec.flags = le32(s + 36);
    sec.size = le32(s + 16);
    const uint32_t align = (sec.flags >> 20) & 0xF;
    // Flag bits 20 to 23 hold log2 of the alignment plus one. For example, 5 gives 1 << 4 = 16,
    // and 0 gives 1.
    sec.alignment = align ? 1u << (align - 1) : 1;
    if (!(sec.flags & kUninitializedData)) {
      const uint32_t at = le32(s + 20);
      if (sec.size && !fits(size, at, sec.size)) return fail("section " + sec.name + " runs past the end of the file");
      sec.bytes = sec.size ? b.data() + at : nullptr;
    }
    uint32_t relocsAt = le32(s + 24);
    uint64_t relocCount = le16(s + 32);
    // The real count sits in the first entry's address field and includes that entry. A stored
    // 70000 gives 69999 relocations, starting 10 bytes later.
    if ((sec.flags & kRelocOverflow) && relocCount == 0xFFFF) {
      if (!fits(size, relocsAt, kRelocationSize)) return fail("the relocations of " + sec.name + " run past the end of the file");
      relocCount = le32(b.data() + relocsAt);
      if (relocCount == 0) return fail("the relocations of " + sec.name + " are malformed");
      relocsAt += kRelocationSize;
      relocCount -= 1;
    }
    if (!fits(size, relocsAt, relocCount * kRelocationSize))
      return fail("the relocations of " + sec.name + " run past the end of the file");
    sec.relocations.resize(relocCount);
    for (uint64_t r = 0; r < relocCount; ++r) {
      const uint8_t* p = b.data() + relocsAt + r * kRelocationSize;
      sec.relocations[r] = Relocation{le32(p), le32(p + 4), le16(p + 8)};
    }
  }

  o.symbols.assign(symbolCount, Symbol{});
  for (uint32_t i = 0; i < symbolCount; ++i) {
    const uint8_t* p = b.data() + symbolsAt + uint64_t(i) * kSymbolSize;
    Symbol& sym = o.symbols[i];
    if (le32(p) == 0) {
      if (!tableName(b, table, tableSize, le32(p + 4), sym.name))
        return fail("symbol " + std::to_string(i) + " has a bad name");
    } else {
      char shortName[9] = {};
      std::memcpy(shortName, p, 8);
      sym.name = shortName;
    }
    sym.value = le32(p + 8);
    // The number is signed so special negative values pass. Only the upper bound is checked.
    sym.section = int16_t(le16(p + 12));
    sym.storageClass = p[16];
    if (sym.section > int32_t(sectionCount)) return fail("symbol " + sym.name + " names a section that does not exist");
    const uint32_t aux = p[17];
    // Auxiliary records follow their symbol. They are skipped by advancing i and marked so that no
    // relocation may name them.
    for (uint32_t a = 0; a < aux && i + 1 < symbolCount; ++a) o.symbols[++i].auxiliary = true;
  }
  for (const Section& sec : o.sections)
    for (const Relocation& r : sec.relocations) {
      if (r.symbol >= symbolCount || o.symbols[r.symbol].auxiliary)
        return fail("a relocation of " + sec.name + " names a symbol that does not exist");
      // DIR32 and REL32 patch four bytes; other types are checked as one byte. A section without
      // bytes, such as uninitialized data, takes no relocations.
      const uint32_t width = r.type == kRelDir32 || r.type == kRelRel32 ? 4 : 1;
      if (!sec.bytes || r.offset > sec.size || sec.size - r.offset < width)
        return fail("a relocation of " + sec.name + " lies outside the section");
    }
  return true;
}

}  // namespace zv::sdk::coff
