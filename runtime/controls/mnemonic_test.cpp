#include "controls/mnemonic.h"

#include <gtest/gtest.h>

#include "ui/shortcuts.h"

namespace zv {
namespace {

TEST(CaptionMnemonic, MarkedCharacterUpperCased) {
  struct Case {
    const char* caption;
    const char* shortcut;
  } cases[] = {
      {"&Save", "Alt+S"},
      {"&save", "Alt+S"},
      {"Sa&ve", "Alt+V"},
      {"&Open && &Close", "Alt+C"},  // the last single ampersand wins
      {"Fish && Chips", ""},         // doubled only: a literal ampersand
      {"&&Save", ""},
      {"&&&Save", "Alt+S"},  // a literal ampersand, then a marked S
      {"Save&", ""},         // nothing follows the marker
      {"&Quit &", "Alt+Q"},  // a trailing marker leaves the earlier mnemonic
      {"&1 Recent", "Alt+1"},
      {"", ""},
      {"Plain", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(captionMnemonic(c.caption), c.shortcut) << c.caption;
}

TEST(CaptionMnemonic, FoldsMacRomanLowerCaseLikeNames) {
  // 0x8A (a with diaeresis) folds to 0x80 in the name table.
  EXPECT_EQ(captionMnemonic("&\x8A"), std::string("Alt+\x80"));
}

class Mnemonics : public ::testing::Test {
 protected:
  void SetUp() override { shortcuts().clear(); }
  void TearDown() override { shortcuts().clear(); }
  void* button = reinterpret_cast<void*>(0x4000);
};

TEST_F(Mnemonics, RegisteredAsControlShortcutOfTheNativeControl) {
  setMnemonic(button, "&Save");
  const Shortcut* s = shortcuts().find("Alt+S");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->target, reinterpret_cast<uintptr_t>(button));
  EXPECT_EQ(s->kind(), kShortcutControl);
}

TEST_F(Mnemonics, NewCaptionReplacesOrRemovesTheOldMnemonic) {
  setMnemonic(button, "&Save");
  setMnemonic(button, "&Keep");
  EXPECT_EQ(shortcuts().find("Alt+S"), nullptr);
  EXPECT_NE(shortcuts().find("Alt+K"), nullptr);
  EXPECT_EQ(shortcuts().size(), 1u);

  setMnemonic(button, "No mnemonic");
  EXPECT_EQ(shortcuts().find("Alt+K"), nullptr);
  EXPECT_EQ(shortcuts().size(), 0u);
}

TEST_F(Mnemonics, ClearingLeavesOtherControlsAlone) {
  void* other = reinterpret_cast<void*>(0x5000);
  setMnemonic(button, "&Save");
  setMnemonic(other, "&Open");
  shortcuts().add(reinterpret_cast<uintptr_t>(button), kShortcutMenu, "Ctrl+S");
  clearMnemonic(button);
  EXPECT_EQ(shortcuts().find("Alt+S"), nullptr);
  EXPECT_NE(shortcuts().find("Alt+O"), nullptr);
  EXPECT_NE(shortcuts().find("Ctrl+S"), nullptr);  // another kind of the same target
}

TEST_F(Mnemonics, NullNativeIgnored) {
  setMnemonic(nullptr, "&Save");
  EXPECT_EQ(shortcuts().size(), 0u);
}

}  // namespace
}  // namespace zv
