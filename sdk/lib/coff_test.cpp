#include "coff.h"

#include <gtest/gtest.h>

namespace zv::sdk {
namespace {

// One code section of 8 bytes with one relocation, one symbol whose name
// lives in the string table.
Bytes smallObject(uint32_t relocationOffset = 1, uint16_t relocationType = coff::kRelRel32) {
  Bytes b;
  auto u16 = [&](uint32_t v) { putLe16(b, uint16_t(v)); };
  auto u32 = [&](uint32_t v) { putLe32(b, v); };
  const std::string name = "_LongSymbolName";
  u16(0x014C), u16(1), u32(0), u32(78), u32(1), u16(0), u16(0);
  for (char c : std::string(".text\0\0\0", 8)) b.push_back(uint8_t(c));
  u32(0), u32(0), u32(8), u32(60), u32(68), u32(0), u16(1), u16(0), u32(0x60300020);
  for (int i = 0; i < 8; ++i) b.push_back(0xE8);
  u32(relocationOffset), u32(0), u16(relocationType);
  u32(0), u32(4), u32(0), u16(0), u16(0), b.push_back(coff::kClassExternal), b.push_back(0);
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
    EXPECT_EQ(coff::parse(o, error), *c.error == 0) << c.error;
    if (*c.error) {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(Coff, EveryTruncationIsRefused) {
  const Bytes whole = smallObject();
  for (size_t n = 0; n < whole.size(); ++n) {
    coff::Object o = object(Bytes(whole.begin(), whole.begin() + n));
    std::string error;
    EXPECT_FALSE(coff::parse(o, error)) << n;
  }
}

}  // namespace
}  // namespace zv::sdk
