/*
 * Builds a minimal i686 object in memory and checks that parse reads it, then that each kind of
 * damage, every truncation and a bad overflowed relocation count is refused with its own message.
 * smallObject lays out a 20-byte file header, one 40-byte section header at 20, the 8 code bytes
 * at 60, one 10-byte relocation at 68, one 18-byte symbol at 78 and the string table at 96. The
 * damage cases overwrite fields at these offsets.
 */
#include "coff.h"

#include <gtest/gtest.h>

namespace zv::sdk {
namespace {

// One code section of 8 bytes with one relocation, one symbol whose name
// lives in the string table.
Bytes smallObject(uint32_t relocationOffset = 1, uint16_t relocationType = coff::kRelRel32) {
  Bytes b;
  auto u16 = [&](uint32_t v) { appendLe16(b, uint16_t(v)); };
  auto u32 = [&](uint32_t v) { appendLe32(b, v); };
  const std::string name = "_LongSymbolName";
  // File header: machine 0x014C, one section, a timestamp of 0, the symbol table at 78 with one
  // entry, and no optional header.
  u16(0x014C), u16(1), u32(0), u32(78), u32(1), u16(0), u16(0);
  for (char c : std::string(".text\0\0\0", 8)) b.push_back(uint8_t(c));
  // The section header after its name: 8 raw bytes at 60, relocations at 68 and one of them. The
  // flags 0x60300020 carry kCode, and their 0x00300000 part gives the alignment of 4 that the
  // first test expects.
  u32(0), u32(0), u32(8), u32(60), u32(68), u32(0), u16(1), u16(0), u32(0x60300020);
  for (int i = 0; i < 8; ++i) b.push_back(0xE8);
  u32(relocationOffset), u32(0), u16(relocationType);
  // A symbol name whose first four bytes are zero is looked up at the offset held in the next
  // four, here 4 into the string table. Section 0 leaves the symbol undefined.
  u32(0), u32(4), u32(0), u16(0), u16(0), b.push_back(coff::kClassExternal), b.push_back(0);
  // The string table's size counts its own four bytes: 4 + 15 + 1 = 20.
  u32(uint32_t(4 + name.size() + 1));
  b.insert(b.end(), name.begin(), name.end());
  b.push_back(0);
  return b;
}

coff::Object object(const Bytes& bytes) {
  coff::Object o;
  o.path = "a.o";
  o.bytes = bytes;
  return o;
}

TEST(Coff, ReadsSectionsRelocationsAndLongNames) {
  coff::Object o = object(smallObject());
  std::string error;
  ASSERT_TRUE(coff::parse(o, error)) << error;
  ASSERT_EQ(o.sections.size(), 1u);
  EXPECT_EQ(o.sections[0].name, ".text");
  EXPECT_EQ(o.sections[0].size, 8u);
  EXPECT_EQ(o.sections[0].alignment, 4u);
  ASSERT_EQ(o.sections[0].relocations.size(), 1u);
  EXPECT_EQ(o.sections[0].relocations[0].offset, 1u);
  ASSERT_EQ(o.symbols.size(), 1u);
  EXPECT_EQ(o.symbols[0].name, "_LongSymbolName");
  EXPECT_EQ(o.symbols[0].section, 0);
}

TEST(Coff, MalformedObjectsAreRefusedWithTheirReason) {
  struct Case {
    Bytes bytes;
    const char* error;
  } cases[] = {
      {Bytes(10, 0), "a.o: not an i686 COFF object (too short)"},
      {Bytes(40, 0), "a.o: not an i686 COFF object"},
      {smallObject(5), "a.o: a relocation of .text lies outside the section"},
      {smallObject(7, 0x0001), ""},  // a two-byte relocation fits there: the linker names its type
  };
  for (const Case& c : cases) {
    coff::Object o = object(c.bytes);
    std::string error;
    // An empty expected message means parse must succeed, and its error is then not compared.
    EXPECT_EQ(coff::parse(o, error), *c.error == 0) << c.error;
    if (*c.error) {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(Coff, EachDamageHasItsMessage) {
  struct Case {
    size_t at;  // where a little-endian value is written over the object
    uint32_t value;
    int width;
    const char* error;
  } cases[] = {
      {2, 0xFFFF, 2, "a.o: its section table runs past the end of the file"},
      {8, 0xFFFF, 4, "a.o: its symbol table runs past the end of the file"},
      {96, 0xFFFF, 4, "a.o: its string table runs past the end of the file"},
      {20, 0x39392F, 4, "a.o: section 1 has a bad name"},  // "/99": past the string table
      {40, 0xFFFF, 4, "a.o: section .text runs past the end of the file"},
      {44, 0xFFFF, 4, "a.o: the relocations of .text run past the end of the file"},
      {82, 0xFFFF, 4, "a.o: symbol 0 has a bad name"},
      {90, 5, 2, "a.o: symbol _LongSymbolName names a section that does not exist"},
      {72, 7, 4, "a.o: a relocation of .text names a symbol that does not exist"},
  };
  for (const Case& c : cases) {
    Bytes bytes = smallObject();
    for (int i = 0; i < c.width; ++i) bytes[c.at + i] = uint8_t(c.value >> (8 * i));
    coff::Object o = object(bytes);
    std::string error;
    EXPECT_FALSE(coff::parse(o, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // More than 65,534 relocations: the count moves into the first record,
  // which must then count itself.
  Bytes overflow = smallObject();
  // Byte 59 is the top byte of the section flags, so setting bit 0 there sets kRelocOverflow.
  overflow[52] = 0xFF, overflow[53] = 0xFF, overflow[59] |= 0x01;  // count 0xFFFF, flag
  // Byte 68 held the low byte 1 of the first relocation's offset, which now stands for the count.
  overflow[68] = 0;  // a count of 0
  coff::Object o = object(overflow);
  std::string error;
  EXPECT_FALSE(coff::parse(o, error));
  EXPECT_EQ(error, "a.o: the relocations of .text are malformed");
}

TEST(Coff, EveryTruncationIsRefused) {
  const Bytes whole = smallObject();
  // n stops one byte short of the whole file, so even a string table missing its final NUL must be
  // refused.
  for (size_t n = 0; n < whole.size(); ++n) {
    coff::Object o = object(Bytes(whole.begin(), whole.begin() + n));
    std::string error;
    EXPECT_FALSE(coff::parse(o, error)) << n;
  }
}

}  // namespace
}  // namespace zv::sdk
