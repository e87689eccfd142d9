/*
 * Tests readClassDescriptor and literalText against Block, an ImageMemory whose data block is a
 * growable byte vector at kData, with a fake code range at kCode. Each test lays down string
 * literals and descriptor words with literal and put, reads the descriptor back, and checks the
 * fields or the exact error text. The cases cover every list of an image class, interface methods
 * without routines, each kind of reference outside the image, and an unknown kind word.
 */
#include "objects/classdescriptor.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/bytes.h"

namespace {

using namespace zv;

// A data block laid at the address zvdump gives its copy, and a code block of
// 0x100 bytes at 0x10000000: reads never touch the host's memory there.
constexpr uint32_t kData = 0x40000000, kCode = 0x10000000;
// Any address outside the vector resolves to null, which the reader reports as outside the data
// block.
struct Block final : ImageMemory {
  std::vector<uint8_t> data;
  const uint8_t* bytes(uint32_t address, uint32_t size) const override {
    const uint32_t at = address - kData;
    // For addresses below kData the subtraction wraps, so the address check decides those. at <=
    // size followed by size - at >= size keeps the range inside the vector without overflow. With
    // 16 bytes, kData + 12 of size 4 resolves, but size 8 gives null.
    return address >= kData && at <= data.size() && data.size() - at >= size ? data.data() + at : nullptr;
  }
  // 0 counts as a routine here; otherwise only the 0x100 bytes from kCode do.
  bool isRoutine(uint32_t address) const override { return address == 0 || (address >= kCode && address < kCode + 0x100); }
  uint32_t put(std::initializer_list<uint32_t> words) {
    const uint32_t at = kData + uint32_t(data.size());
    // Words go in little-endian, as the reader's le32 takes them.
    for (uint32_t w : words) appendLe32(data, w);
    return at;
  }
  // A string literal: its buffer (length byte, text, NUL), then its record.
  uint32_t literal(const std::string& text) {
    const uint32_t buffer = kData + uint32_t(data.size());
    data.push_back(uint8_t(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
    while (data.size() % 4) data.push_back(0);
    // A four-word record: an all-ones first word, the buffer address, the buffer size (text + 2)
    // and the length. The reader uses the second and fourth.
    return put({0xFFFFFFFF, buffer, uint32_t(text.size() + 2), uint32_t(text.size())});
  }
};

TEST(ClassDescriptor, ReadsEveryListOfAnImageClass) {
  Block b;
  const uint32_t name = b.literal("MyWindow"), open = b.literal("Open"), item = b.literal("FileQuit"),
                 method = b.literal("Go");
  const uint32_t at = b.put({kImageClass, 130, name, 2, 1, kCode + 4, kCode + 8, 0,  // size, name, super, ctor
                             1, 0,                                                   // interfaces
                             1, method, kCode + 12,                                  // methods
                             1, open, kCode + 16, 200,                               // handlers
                             1, item, kCode + 20,                                    // menu handlers
                             2, kCode + 24, kCode + 28});                            // virtuals
  ClassDescriptor d;
  std::string error;
  ASSERT_EQ(readClassDescriptor(b, at, d, error), ClassRead::kRead) << error;
  EXPECT_EQ(literalText(b, d.name), "MyWindow");
  EXPECT_EQ(d.instanceSize, 130u);
  EXPECT_EQ(d.super, 2);
  EXPECT_TRUE(d.hasConstructor);
  EXPECT_EQ(d.destructor, kCode + 8);
  EXPECT_EQ(d.interfaces, std::vector<int32_t>{0});
  ASSERT_EQ(d.methods.size(), 1u);
  EXPECT_EQ(literalText(b, d.methods[0].name), "Go");
  ASSERT_EQ(d.handlers.size(), 1u);
  EXPECT_EQ(d.handlers[0].number, 200);
  EXPECT_EQ(d.handlers[0].routine, kCode + 16);
  ASSERT_EQ(d.menuHandlers.size(), 1u);
  EXPECT_EQ(literalText(b, d.menuHandlers[0].item), "FileQuit");
  EXPECT_EQ(d.virtualCount, 2);
  // 21 words come before the virtual routines: 8 up to the interface flag, then 2 for interfaces,
  // 3 for methods, 4 for handlers, 3 for menu handlers and 1 for the virtual count.
  EXPECT_EQ(d.virtualTable, at + 4 * 21);
}

TEST(ClassDescriptor, InterfacesDeclareMethodsWithoutRoutines) {
  Block b;
  const uint32_t name = b.literal("Listener"), m1 = b.literal("Heard"), m2 = b.literal("Gone");
  // Kind, size 24, name, super -1 written as 0xFFFFFFFF, constructor flag 0, interface flag 1, no
  // interfaces, two method names, then empty handler, menu and virtual lists.
  const uint32_t at = b.put({kImageClass, 24, name, 0xFFFFFFFF, 0, 1, 0, 2, m1, m2, 0, 0, 0});
  ClassDescriptor d;
  std::string error;
  ASSERT_EQ(readClassDescriptor(b, at, d, error), ClassRead::kRead) << error;
  EXPECT_TRUE(d.isInterface);
  EXPECT_EQ(d.super, -1);
  ASSERT_EQ(d.methods.size(), 2u);
  EXPECT_EQ(d.methods[1].routine, 0u);
  EXPECT_EQ(literalText(b, d.methods[1].name), "Gone");
}

TEST(ClassDescriptor, RefusesWhatPointsOutsideTheImage) {
  // In the damaged-text case, kData is the literal's buffer, not a record. Read as a record, its
  // length word falls on the real record's buffer word, 0x40000000, far more than the block holds.
  // In the count case, 0x80000000 exceeds 0x7FFFFFFF before the block is consulted.
  struct Case {
    const char* what;
    std::vector<uint32_t> words;  // after a literal "Name" at kData, record at kData + 8
    const char* error;
  } cases[] = {
      {"named class without its name", {kNamedClass}, "a class descriptor runs past the end of the data block"},
      {"name outside the block", {kNamedClass, 0x50000000}, "a class descriptor names a text outside the data block"},
      {"damaged text", {kNamedClass, kData}, "a class descriptor names a damaged text"},
      {"constructor outside the code", {kImageClass, 24, kData + 8, 0, 1, kData, 0},
       "a class descriptor names a routine outside the code block"},
      {"a count past the block", {kImageClass, 24, kData + 8, 0, 0, 0, 0x10000},
       "a class descriptor has a count (65536) larger than the data block"},
      {"a count beyond 2^31", {kImageClass, 24, kData + 8, 0, 0, 0, 0x80000000},
       "a class descriptor has a count (-2147483648) larger than the data block"},
      {"a virtual outside the code", {kImageClass, 24, kData + 8, 0, 0, 0, 0, 0, 0, 0, 1, 0x20000000},
       "a class descriptor names a routine outside the code block"},
      {"a handler routine in data", {kImageClass, 24, kData + 8, 0, 0, 0, 0, 0, 1, kData + 8, kData, 0, 0, 0},
       "a class descriptor names a routine outside the code block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block b;
    // The buffer of Name takes 6 bytes, padded to 8, so its record lands at kData + 8, the good
    // name the cases use.
    ASSERT_EQ(b.literal("Name"), kData + 8);
    uint32_t at = kData + uint32_t(b.data.size());
    for (uint32_t w : c.words) appendLe32(b.data, w);
    ClassDescriptor d;
    std::string error;
    // Each case expects the message of its first fault, with the prefix readClassDescriptor adds.
    ASSERT_EQ(readClassDescriptor(b, at, d, error), ClassRead::kDamaged);
    EXPECT_EQ(error, c.error);
  }
}

TEST(ClassDescriptor, AnUnknownKindIsToldApart) {
  Block b;
  // Kind 7 is neither class kind, so the reader stops after the kind word and never reads the two
  // zeros.
  const uint32_t at = b.put({7, 0, 0});
  ClassDescriptor d;
  std::string error;
  EXPECT_EQ(readClassDescriptor(b, at, d, error), ClassRead::kUnknownKind);
  // kUnknownKind still reports the kind that was read.
  EXPECT_EQ(d.kind, 7u);
}

}  // namespace
