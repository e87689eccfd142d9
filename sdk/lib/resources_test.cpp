/*
 * Tests the resource block that writeResourceBlock builds and resourceItem reads, and the cursor
 * items that cursorFromText makes from text. The first test places three items, one of them empty,
 * and checks each item's offset against the runtime's rule. It then checks that item numbers
 * outside 1..count are refused, and that an offset table longer than its block is refused. The
 * other two tests check the image, mask and hot-spot words of a parsed cursor, and the exact error
 * for each kind of bad cursor text.
 */
#include "resources.h"

#include <gtest/gtest.h>

namespace zv::sdk {
namespace {

TEST(ResourceBlock, ItemsAreFoundWhereTheRuntimeLooks) {
  const std::vector<Bytes> items = {{1, 2, 3}, {}, {9, 9, 9, 9, 9}};
  const Bytes block = writeResourceBlock(items);
  // The size is the 4-byte count, then 3 offsets of 4 bytes each, then 3 + 0 + 5 item bytes: 24 in
  // all.
  ASSERT_EQ(block.size(), 4 + 12 + 8u);
  EXPECT_EQ(be32(block.data()), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    uint32_t at;
    std::string error;
    ASSERT_TRUE(resourceItem(block, i, at, error)) << error;
    // The runtime's rule: R + 4 + 4·N + offset(i).
    EXPECT_EQ(at, 4 + 4 * 3 + be32(block.data() + 4 * i));
    // For the empty second item this compares no bytes, so only its offset is checked.
    EXPECT_TRUE(std::equal(items[i - 1].begin(), items[i - 1].end(), block.begin() + at));
  }
  uint32_t at;
  std::string error;
  EXPECT_FALSE(resourceItem(block, 0, at, error));
  EXPECT_EQ(error, "no resource item 0");
  EXPECT_FALSE(resourceItem(block, 4, at, error));
  EXPECT_EQ(error, "no resource item 4");
  // The count says 2 items, so the table needs 8 bytes, but only 4 follow the count.
  EXPECT_FALSE(resourceItem(Bytes{0, 0, 0, 2, 0, 0, 0, 0}, 1, at, error));
  EXPECT_EQ(error, "the resource block's offset table runs past its end");
}

// Each of the rows lines ends in a newline, and the hot line follows unchanged, so an empty hot
// string leaves out that line.
std::string cursorText(const std::string& row, int rows, const std::string& hot) {
  std::string text;
  for (int i = 0; i < rows; ++i) text += row + "\n";
  return text + hot;
}

TEST(ResourceBlock, CursorTextGivesImageMaskAndHotSpot) {
  Bytes item;
  std::string error;
  ASSERT_TRUE(cursorFromText(cursorText("#o~.............", 16, "hot 3 12\n"), item, error)) << error;
  // The 68 bytes are 16 image rows of 2 bytes, then 16 mask rows of 2 bytes, then the 4-byte hot
  // spot, so the mask starts at 32 and the hot spot at 64.
  ASSERT_EQ(item.size(), 68u);
  EXPECT_EQ(be32(item.data()) >> 16, 0xA000u);       // image row 0: '#' and '~'
  EXPECT_EQ(be32(item.data() + 32) >> 16, 0xC000u);  // mask row 0: '#' and 'o'
  // Row 3 goes in the high half and column 12 (0xC) in the low half.
  EXPECT_EQ(be32(item.data() + 64), 0x0003000Cu);    // hot spot: row, column
}

TEST(ResourceBlock, BadCursorTextIsRefused) {
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {cursorText("................", 15, "hot 0 0"), "cursor: expected 16 rows of 16 characters and a \"hot ROW COLUMN\" line"},
      {cursorText("................", 16, ""), "cursor: expected 16 rows of 16 characters and a \"hot ROW COLUMN\" line"},
      {cursorText("...............", 16, "hot 0 0"), "cursor: expected 16 rows of 16 characters"},
      {cursorText("...............x", 16, "hot 0 0"), "cursor: unknown pixel 'x' (use # o . ~)"},
      {cursorText("................", 16, "hot 0 16"), "cursor: the hot spot must be \"hot ROW COLUMN\" with both in 0..15"},
  };
  // The cases are, in order: one row short, no hot line, 15-character rows, an unknown pixel, and
  // column 16. The first two give the same message, and a short row gives the shorter one.
  for (const Case& c : cases) {
    Bytes item;
    std::string error;
    EXPECT_FALSE(cursorFromText(c.text, item, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace zv::sdk
