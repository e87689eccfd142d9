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

namespace zv {
namespace {

TEST(CommandKeyText, ModifierFieldsThenTheKeyAsWritten) {
  const struct {
    const char* commandKey;
    const char* text;
  } cases[] = {
      {"Q", "Ctrl+Q"},
      {"Shift-S", "Ctrl+Shft+S"},  // a one-character key takes Control
      {"Alt-F4", "Alt+F4"},
      {"Control-F5", "Ctrl+F5"},
      {"Option-F6", "F6"},
      {"Option-X", "Ctrl+X"},
      {"shift-control-alt-F12", "Ctrl+Shft+Alt+F12"},
      {"Alt-Shift-Control-Del", "Ctrl+Shft+Alt+Del"},
      {"Meta-F7", "F7"},  // an unknown modifier is ignored
      {"Shift-", "Ctrl+Shft+-"},
      {"-", "Ctrl+-"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(commandKeyText(c.commandKey), c.text) << c.commandKey;
}

// A menu's CommandKey is reached from the keyboard exactly when its text
// matches what the keys spell, F10 to F24 included.
TEST(CommandKeyText, AgreesWithTheKeyboardForEveryFunctionKey) {
  for (uint32_t n = 1; n <= 24; ++n) {
    const std::string key = "F" + std::to_string(n);
    const uint32_t vk = 111 + n;
    ShortcutTable table;
    table.add(n, kShortcutMenu, commandKeyText("Shift-" + key));
    table.add(100 + n, kShortcutMenu, commandKeyText("Control-Alt-" + key));
    const Shortcut* plain = table.find(shortcutText(vk, kModShift));
    ASSERT_NE(plain, nullptr) << key;
    EXPECT_EQ(plain->target, n);
    const Shortcut* both = table.find(shortcutText(vk, kModControl | kModAlt));
    ASSERT_NE(both, nullptr) << key;
    EXPECT_EQ(both->target, 100 + n);
  }
  EXPECT_EQ(commandKeyText("q"), "Ctrl+q");
  ShortcutTable table;
  table.add(1, kShortcutMenu, commandKeyText("q"));
  EXPECT_NE(table.find(shortcutText('Q', kModControl)), nullptr) << "letter case is ignored";
}

}  // namespace
}  // namespace zv
