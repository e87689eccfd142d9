/*
 * Tests the description reader and writer through round trips. typicalBar builds a bar with a
 * kind-1 first menu, a submenu, a separator and placeholders; the first test writes it, reads it
 * back and checks the tree. Other tests check that the older no-index spellings read as
 * kNoMenuIndex, that every truncated stream is refused without a read past its end, that counts
 * too large for the bytes and over-deep nesting are refused, and that negative counts read as
 * empty lists.
 */
#include "ui/menudescription.h"

#include <gtest/gtest.h>

#include "text/datastream.h"
#include "text/memorystream.h"

namespace zv {
namespace {

MenuEntry entry(int32_t kind, const std::string& text, const std::string& name = {}, const std::string& key = {}) {
  MenuEntry e;
  e.kind = kind;
  e.text = text;
  e.name = name;
  e.commandKey = key;
  return e;
}

// The typical bar: a kind-1 first entry, a file menu with a submenu, the
// placeholders that end each list and the bar.
MenuBarDescription typicalBar() {
  MenuBarDescription bar;
  MenuEntry first = entry(kMenuEntryNotMade, "Apple");
  first.items = {entry(kMenuEntryOrdinary, "About", "AppleAbout"), entry(kMenuEntryPlaceholder, "")};
  MenuEntry file = entry(kMenuEntryOrdinary, "File", "FileMenu");
  MenuEntry recent = entry(kMenuEntryOrdinary, "Recent", "FileRecent");
  // Without hasSubmenu, the writer would not write Recent's items at all.
  recent.hasSubmenu = true;
  recent.items = {entry(kMenuEntryOrdinary, "One", "RecentOne"), entry(kMenuEntryPlaceholder, "")};
  file.items = {recent, entry(kMenuEntryOrdinary, "-"), entry(kMenuEntryOrdinary, "Quit", "FileQuit", "Q"),
                entry(kMenuEntryPlaceholder, "")};
  // A non-zero class index, to show that the field survives the round trip.
  file.items[2].classIndex = 7;
  bar.menus = {first, file, entry(kMenuEntryPlaceholder, "")};
  return bar;
}

TEST(MenuDescription, ReadsBackWhatIsWrittenWithSubmenusAndPlaceholders) {
  const std::vector<uint8_t> bytes = writeMenuBarDescription(typicalBar());
  MenuBarDescription read;
  std::string error;
  ASSERT_TRUE(readMenuBarDescription(bytes.data(), uint32_t(bytes.size()), read, error)) << error;
  ASSERT_EQ(read.menus.size(), 3u);
  EXPECT_EQ(read.menus[0].kind, kMenuEntryNotMade);
  // Apple's items survive even though it is kind 1, because every top-level menu's item list is
  // written.
  EXPECT_EQ(read.menus[0].items.size(), 2u);
  const MenuEntry& file = read.menus[1];
  EXPECT_EQ(file.text, "File");
  ASSERT_EQ(file.items.size(), 4u);
  EXPECT_TRUE(file.items[0].hasSubmenu);
  ASSERT_EQ(file.items[0].items.size(), 2u);
  EXPECT_EQ(file.items[0].items[0].name, "RecentOne");
  EXPECT_EQ(file.items[2].name, "FileQuit");
  EXPECT_EQ(file.items[2].commandKey, "Q");
  EXPECT_EQ(file.items[2].classIndex, 7);
  // The default index, kNoMenuIndex, round-trips unchanged.
  EXPECT_EQ(file.items[2].index, kNoMenuIndex);
  EXPECT_EQ(read.menus[2].kind, kMenuEntryPlaceholder);
}

// The two older spellings of "no index" read as the one the model uses;
// any other value is kept.
TEST(MenuDescription, OlderNoIndexValuesReadAsNoIndex) {
  const struct {
    uint32_t stored;
    int32_t read;
  } cases[] = {{0x80000010u, kNoMenuIndex}, {0x80100000u, kNoMenuIndex}, {0x80000000u, kNoMenuIndex},
               {0, 0}, {2, 2}, {0x80000011u, int32_t(0x80000011u)}};
  for (const auto& c : cases) {
    MenuBarDescription bar;
    MenuEntry menu = entry(kMenuEntryOrdinary, "M");
    MenuEntry item = entry(kMenuEntryOrdinary, "I");
    item.index = int32_t(c.stored);
    menu.items = {item};
    bar.menus = {menu};
    const std::vector<uint8_t> bytes = writeMenuBarDescription(bar);
    MenuBarDescription read;
    std::string error;
    ASSERT_TRUE(readMenuBarDescription(bytes.data(), uint32_t(bytes.size()), read, error)) << std::hex << c.stored;
    EXPECT_EQ(read.menus[0].items[0].index, c.read) << std::hex << c.stored;
  }
}

// Every cut of a good stream is refused whole, and nothing is read past
// the cut (the sanitizers watch a copy of exactly that length).
TEST(MenuDescription, EveryTruncationIsRefusedWithoutAReadPastTheEnd) {
  const std::vector<uint8_t> bytes = writeMenuBarDescription(typicalBar());
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A fresh vector of exactly n bytes, so that any read past the cut falls outside the
    // allocation, where the sanitizers see it.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(n));
    MenuBarDescription read;
    std::string error;
    EXPECT_FALSE(readMenuBarDescription(cut.data(), uint32_t(n), read, error)) << n;
    EXPECT_TRUE(read.menus.empty());
    EXPECT_FALSE(error.empty());
  }
}

TEST(MenuDescription, RefusesCountsItsBytesCannotHoldAndDeepNesting) {
  MemoryStream s;
  writeCount(s, 1000000);
  std::vector<uint8_t> huge(s.data(), s.data() + s.length());
  // Padding to 64 bytes means the count check fails, not the read of the count itself.
  huge.resize(64, 0);
  MenuBarDescription read;
  std::string error;
  EXPECT_FALSE(readMenuBarDescription(huge.data(), uint32_t(huge.size()), read, error));

  // Submenus inside submenus, deeper than the reader follows.
  MenuBarDescription deep;
  MenuEntry top = entry(kMenuEntryOrdinary, "Top");
  MenuEntry* at = &top;
  // Each level is a submenu, so the deepest item list lies beyond kMaxMenuDepth and the reader
  // gives up.
  for (int i = 0; i < kMaxMenuDepth + 2; ++i) {
    MenuEntry child = entry(kMenuEntryOrdinary, "Sub");
    child.hasSubmenu = true;
    at->items = {child};
    at = &at->items[0];
  }
  deep.menus = {top};
  const std::vector<uint8_t> bytes = writeMenuBarDescription(deep);
  EXPECT_FALSE(readMenuBarDescription(bytes.data(), uint32_t(bytes.size()), read, error));
  EXPECT_NE(error.find("deeply"), std::string::npos);
}

TEST(MenuDescription, NegativeCountsListNothing) {
  MemoryStream s;
  // A count of -3 is read as 0, so a stream holding only that count gives a valid, empty bar.
  writeCount(s, -3);
  std::vector<uint8_t> bytes(s.data(), s.data() + s.length());
  MenuBarDescription read;
  std::string error;
  EXPECT_TRUE(readMenuBarDescription(bytes.data(), uint32_t(bytes.size()), read, error));
  EXPECT_TRUE(read.menus.empty());
}

}  // namespace
}  // namespace zv
