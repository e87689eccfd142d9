/*
 * Tests the edit model apart from any control: the password shadow's edits and masking, line and
 * position conversion over stored text, and the edit menu's enabling rules and item names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/editlines.h"
#include "controls/editmenu.h"
#include "controls/editpassword.h"

namespace zv {
namespace {

TEST(PasswordShadow, TypingEditsTheShadowWhileTheControlShowsMasks) {
  std::string shadow;
  typeIntoShadow(shadow, 0, 0, 'a');
  typeIntoShadow(shadow, 1, 0, 'b');
  typeIntoShadow(shadow, 2, 0, 'c');
  EXPECT_EQ(shadow, "abc");
  EXPECT_EQ(maskedText(shadow), "***");
  typeIntoShadow(shadow, 1, 1, 'x');
  EXPECT_EQ(shadow, "axc");
}

TEST(PasswordShadow, BackspaceAndDelete) {
  struct Case {
    const char* before;
    int32_t start, length;
    uint8_t key;
    const char* after;
  } cases[] = {
      {"abcd", 2, 0, kBackspaceKey, "acd"},   {"abcd", 0, 0, kBackspaceKey, "abcd"},
      {"abcd", 1, 2, kBackspaceKey, "ad"},    {"abcd", 1, 2, kDeleteCharacter, "ad"},
      {"abcd", 1, 0, kDeleteCharacter, "abcd"}, {"ab", 5, 0, kBackspaceKey, "a"},
      {"ab", 1, 50, 'z', "az"},               {"ab", -3, 0, 'z', "zab"},
  };
  // Start and length are clamped into the shadow: Backspace at 5 in "ab" removes 'b', and 'z' at
  // -3 goes in front.
  for (const Case& c : cases) {
    std::string shadow = c.before;
    typeIntoShadow(shadow, c.start, c.length, c.key);
    EXPECT_EQ(shadow, c.after) << c.before << " " << c.start << " " << c.length << " " << int(c.key);
  }
}

TEST(PasswordShadow, ControlCharactersShowAsTheyAre) {
  // Bytes below 32 keep their value; every other byte, including those above 127, becomes a mask.
  EXPECT_EQ(maskedText("a\tb\r\n\x81\x40"), "*\t*\r\n**");
  std::string shadow = "secret";
  // "ecre", the four characters from 1, becomes "XY".
  replaceInShadow(shadow, 1, 4, "XY");
  EXPECT_EQ(shadow, "sXYt");
}

TEST(EditLines, PositionsCountedTheLanguagesWay) {
  TextLineSource lines("ab\rcd\ref");  // lines start at 0, 3, 6
  struct Case {
    int32_t p, line;
  } at[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {8, 3}, {50, 3}};
  for (const Case& c : at) EXPECT_EQ(lineNumAtCharPos(lines, c.p), c.line) << c.p;
  struct Back {
    int32_t line, p;
  } back[] = {{-1, 0}, {0, 1}, {1, 4}, {2, 7}, {3, 9}, {9, 9}};
  for (const Back& c : back) EXPECT_EQ(charPosAtLineNum(lines, c.line), c.p) << c.line;

  TextLineSource crlf("ab\r\ncd\nef");  // lines start at 0, 4, 7
  EXPECT_EQ(crlf.lineCount(), 3);
  EXPECT_EQ(lineNumAtCharPos(crlf, 4), 0);
  EXPECT_EQ(lineNumAtCharPos(crlf, 5), 1);
  EXPECT_EQ(charPosAtLineNum(crlf, 2), 8);

  // An empty text still has one line, starting at 0.
  TextLineSource empty("");
  EXPECT_EQ(lineNumAtCharPos(empty, 0), 0);
  EXPECT_EQ(charPosAtLineNum(empty, 0), 1);
}

TEST(EditMenu, EnablingRules) {
  struct Case {
    EditMenuState state;
    bool cut, copy, clear, paste;
  } cases[] = {
      {{false, false, false, false}, false, false, false, false},
      {{false, false, false, true}, false, false, false, true},
      {{true, false, false, false}, true, true, true, false},
      {{true, true, false, true}, false, true, false, false},
      {{true, false, true, true}, false, false, true, true},
      {{true, true, true, true}, false, false, false, false},
  };
  // State fields run hasSelection, readOnly, password, clipboardHasText.
  for (const Case& c : cases) {
    const EditMenuEnabling e = editMenuEnabling(c.state);
    EXPECT_EQ(e.cut, c.cut);
    EXPECT_EQ(e.copy, c.copy);
    EXPECT_EQ(e.clear, c.clear);
    EXPECT_EQ(e.paste, c.paste);
    EXPECT_EQ(editCommandAllowed(EditCommand::kCut, c.state), c.cut);
    EXPECT_EQ(editCommandAllowed(EditCommand::kPaste, c.state), c.paste);
  }
  EXPECT_EQ(editCommandOfItem("editcut"), EditCommand::kCut);
  EXPECT_EQ(editCommandOfItem("EditPaste"), EditCommand::kPaste);
  EXPECT_EQ(editCommandOfItem("EditUndo"), EditCommand::kNone);
  EXPECT_FALSE(editCommandAllowed(EditCommand::kNone, {true, false, false, true}));
}

}  // namespace
}  // namespace zv
