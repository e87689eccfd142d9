#include "ui/shortcuts.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ShortcutText, ModifiersInOrderThenTheKeysName) {
  struct Case {
    uint32_t vk;
    uint16_t modifiers;
    const char* text;
  } cases[] = {
      {'S', kModControl | kModShift, "Ctrl+Shft+S"},
      {'S', kModAlt | kModShift | kModControl, "Ctrl+Shft+Alt+S"},
      {'7', kModAlt, "Alt+7"},
      {33, 0, "PgUp"},
      {34, kModControl, "Ctrl+PgDn"},
      {32, 0, "Space"},
      {46, 0, "Del"},
      {47, 0, "Help"},
      {8, 0, "Bsp"},
      {9, kModShift, "Shft+Tab"},
      {12, 0, "Clr"},
      {13, 0, "Enter"},
      {27, 0, "Esc"},
      {112, 0, "F1"},
      {120, kModControl, "Ctrl+F9"},
      {121, 0, "F10"},
      {122, kModControl, "Ctrl+F11"},
      {135, 0, "F24"},
      {16, kModShift, ""},  // a lone Shift
      {17, kModControl, ""},
      {18, kModAlt, ""},
      {20, 0, ""},
      {91, 0, ""},
      {144, 0, ""},
      {145, 0, ""},
      // Keys whose codes are letters' lower-case codes have no name: the
      // number pad must not fire Ctrl+C or Ctrl+Z.
      {99, kModControl, ""},   // NumPad3
      {106, kModControl, ""},  // NumPad*
      {107, 0, ""},            // NumPad+
      {186, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shortcutText(c.vk, c.modifiers), c.text) << c.vk;
  for (uint32_t vk = 'A'; vk <= 'Z'; ++vk) EXPECT_EQ(keyName(vk), std::string(1, char(vk)));
  for (uint32_t vk = 112; vk <= 120; ++vk) EXPECT_EQ(keyName(vk), "F" + std::to_string(vk - 111));
}

TEST(ShortcutTable, NewestMatchWinsCaseIgnoredAndOneEntryPerTarget) {
  ShortcutTable t;
  t.add(1000, kShortcutMenu, "Ctrl+S");
  t.add(0x55, kShortcutControl, "Alt+S");
  t.add(1001, kShortcutMenu, "ctrl+s");
  ASSERT_NE(t.find("Ctrl+S"), nullptr);
  EXPECT_EQ(t.find("Ctrl+S")->target, 1001u);
  EXPECT_EQ(t.find("CTRL+S")->target, 1001u);
  EXPECT_EQ(t.find("Ctrl+S2"), nullptr);  // lengths must match
  EXPECT_EQ(t.find("Ctrl+"), nullptr);
  EXPECT_EQ(t.find(""), nullptr);
  t.add(1001, kShortcutMenu, "Ctrl+Q");  // replaces its own entry
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.find("Ctrl+S")->target, 1000u);
  // Same target, other kind word: another entry (a tab control's tabs).
  t.add(0x77, kShortcutTab | (1u << 16), "Alt+1");
  t.add(0x77, kShortcutTab | (2u << 16), "Alt+2");
  EXPECT_EQ(t.find("Alt+2")->kindWord >> 16, 2u);
  EXPECT_EQ(t.find("Alt+1")->kind(), kShortcutTab);
  t.remove(0x77, kShortcutTab | (1u << 16));
  EXPECT_EQ(t.find("Alt+1"), nullptr);
  EXPECT_NE(t.find("Alt+2"), nullptr);
}

}  // namespace
}  // namespace zv
