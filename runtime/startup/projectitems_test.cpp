/*
 * Feeds readProjectItem hand-built descriptors in a memory image placed at kBase, checking each
 * kind's fields and the reason given for each kind of damage.
 */
#include "startup/projectitems.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/bytes.h"

namespace {

using namespace zv;

// A data block laid at an address of its own, as zvdump lays its copy:
// reads through it never touch the host's memory at the image's addresses.
constexpr uint32_t kBase = 0x40000000;
struct Block final : ImageMemory {
  std::vector<uint8_t> data;
  explicit Block(std::initializer_list<uint32_t> words) {
    for (uint32_t w : words) appendLe32(data, w);
  }
  // Null for any address below kBase or any range running past the end, though a zero-size read at
  // the very end still succeeds. The size is checked by subtraction so that address plus size
  // cannot overflow.
  const uint8_t* bytes(uint32_t address, uint32_t size) const override {
    const uint32_t at = address - kBase;
    return address >= kBase && at <= data.size() && data.size() - at >= size ? data.data() + at : nullptr;
  }
  bool isRoutine(uint32_t address) const override { return address == 0; }
};
// Address of the index-th 32-bit word: word(3) is kBase + 12.
uint32_t word(int index) { return kBase + 4 * uint32_t(index); }

TEST(ProjectItems, DescriptorsOfEveryKind) {
  // Item 2 at word 1 throughout; the words after it are the descriptor.
  ProjectItem it;
  std::string error;
  auto read = [&](const Block& b) { return readProjectItem(b, 2, word(1), it, error); };

  const Block picture{0, ZV_ITEM_PICTURE, 77, 0xAA};
  ASSERT_EQ(read(picture), ItemRead::kRead);
  EXPECT_EQ(it.word, 77u);
  // The kind is at word 1 and the word 77 at word 2, so the data starts at word 3, byte 12, and
  // the 4 bytes left of the 16-byte block are its length.
  EXPECT_EQ(it.data, picture.data.data() + 12);
  EXPECT_EQ(it.length, 4u) << "the data may run to the end of the block";

  const Block sound{0, ZV_ITEM_SOUND, 4, 0x11223344};
  ASSERT_EQ(read(sound), ItemRead::kRead);
  EXPECT_EQ(it.length, 4u);
  EXPECT_EQ(le32(it.data), 0x11223344u);

  // A list of two nodes before the stream.
  const Block settings{0, ZV_ITEM_SETTINGS, word(5), 1, 0xEE, word(8), 0, 0, 0, 0, 0};
  ASSERT_EQ(read(settings), ItemRead::kRead) << error;
  EXPECT_EQ(it.length, 1u);
  EXPECT_EQ(it.data, settings.data.data() + 16);

  const Block global{0, ZV_ITEM_GLOBAL_OBJECT, 3, word(0)};
  ASSERT_EQ(read(global), ItemRead::kRead);
  EXPECT_EQ(std::make_pair(it.word, it.variable), std::make_pair(3u, word(0)));

  // Word 2 is the length that is skipped, word 3 the name's address, and words 4 and 5 the two
  // numbers.
  const Block database{0, ZV_ITEM_DATABASE, 16, word(6), 5, 6, 0x00626461 /* "adb" */};
  ASSERT_EQ(read(database), ItemRead::kRead);
  EXPECT_TRUE(it.hasName);
  EXPECT_EQ(it.name, "adb");
  EXPECT_EQ(std::make_pair(it.first, it.second), std::make_pair(5u, 6u));

  const Block unnamed{0, ZV_ITEM_DATABASE, 16, 0, 5, 6};
  ASSERT_EQ(read(unnamed), ItemRead::kRead);
  EXPECT_FALSE(it.hasName);

  // Kind 11 is not among the known kinds, so only it.kind is set.
  ASSERT_EQ(read(Block{0, 11}), ItemRead::kUnknownKind);
  EXPECT_EQ(it.kind, 11u);
}

TEST(ProjectItems, DamagedDescriptorsAreRefusedWithTheirReason) {
  const struct {
    const char* what;
    Block block;
    const char* reason;
  } cases[] = {
      {"no kind", Block{0}, "a project item runs past the end of the data block"},
      {"cursor without its word", Block{0, ZV_ITEM_CURSOR}, "a project item runs past the end of the data block"},
      {"menu bar without its length", Block{0, ZV_ITEM_MENU_BAR}, "a project item runs past the end of the data block"},
      {"movie longer than the block", Block{0, ZV_ITEM_MOVIE, 5, 0},
       "project item 2 runs past the end of the data block"},
      {"settings list outside", Block{0, ZV_ITEM_SETTINGS, 12, 0}, "the list of project item 2 is damaged"},
      {"settings list loops", Block{0, ZV_ITEM_SETTINGS, word(1), 0}, "the list of project item 2 is damaged"},
      {"settings list node cut short", Block{0, ZV_ITEM_SETTINGS, word(3), 0},
       "the list of project item 2 is damaged"},
      {"settings stream past the block", Block{0, ZV_ITEM_SETTINGS, 0, 0x7FFFFFFF},
       "project item 2 runs past the end of the data block"},
      {"variable outside", Block{0, ZV_ITEM_GLOBAL_OBJECT, 0, 12},
       "project item 2 names a variable outside the data block"},
      {"variable across the end", Block{0, ZV_ITEM_GLOBAL_OBJECT, 0, word(3) + 2},
       "project item 2 names a variable outside the data block"},
      {"name without its end", Block{0, ZV_ITEM_DATABASE, 16, word(6), 0, 0, 0x61616161},
       "project item 2 has a name without its end"},
      {"database cut short", Block{0, ZV_ITEM_DATABASE, 16, 0, 0}, "a project item runs past the end of the data block"},
  };
  // Descriptor words that run out give the generic reason with no item number; data past the block
  // or a bad pointer names item 2.
  for (const auto& c : cases) {
    ProjectItem it;
    std::string error;
    EXPECT_EQ(readProjectItem(c.block, 2, word(1), it, error), ItemRead::kDamaged) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

}  // namespace
