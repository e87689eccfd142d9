// The text functions on a double-byte page (Shift-JIS): character counting,
// searches that never match on a second byte, and lead bytes at the end of a
// string, which must never make a function read past the length.
#include <gtest/gtest.h>

#include <string>

#include "text/textfunctions.h"
#include "text/texttestpage.h"

using zv::STRING;

namespace {

using zvtest::Text;
using zvtest::take;

// "Nihongo" in three double-byte characters.
const std::string kNihongo = "\x93\xFA\x96\x7B\x8C\xEA";
// Katakana "a" (0x83 0x41): its second byte is the letter A.
const std::string kKatakanaA = "\x83\x41";
const std::string kIdeographicSpace = "\x81\x40";

class DoubleByte : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zvtest::usePage(true)) GTEST_SKIP() << "the system's code page is single-byte";
  }
  void TearDown() override {
    zv::forgetFieldPosition();
#ifdef ZV_HOST
    zvtest::usePage(false);
#endif
  }
};

TEST_F(DoubleByte, CountsCharacters) {
  Text s(kNihongo);
  EXPECT_EQ(StringDBCSLen(s), 3);
  EXPECT_EQ(StringLen(s), 6);
  const int32_t code = StringDBCSAsc(s);
  EXPECT_EQ(code, 0x93FA);
  EXPECT_EQ(take(StringDBCSChr(code)), "\x93\xFA");
  EXPECT_EQ(take(StringDBCSChr('A')), "A");
  EXPECT_EQ(StringDBCSAsc(Text("\x93")), 0x93);  // a lone lead byte is its own code
}

TEST_F(DoubleByte, PiecesByCharacter) {
  Text s("a" + kNihongo + "b");  // 5 characters, 8 bytes
  struct Case {
    int32_t start, n;
    std::string left, right, mid2, mid3;
  } cases[] = {
      {1, 1, "a", "b", "a" + kNihongo + "b", "a"},
      {2, 2, "a\x93\xFA", "\x8C\xEA" "b", kNihongo + "b", "\x93\xFA\x96\x7B"},
      {4, 9, "a" + kNihongo, "a" + kNihongo + "b", "\x8C\xEA" "b", "\x8C\xEA" "b"},
      {0, 3, "", "\x96\x7B\x8C\xEA" "b", "a" + kNihongo + "b", "a\x93\xFA"},
      {6, 0, "a" + kNihongo + "b", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(StringDBCSLeft(s, c.start)), c.left) << c.start;
    EXPECT_EQ(take(StringDBCSRight(s, c.n)), c.right) << c.n;
    EXPECT_EQ(take(StringDBCSMid2(s, c.start)), c.mid2) << c.start;
    EXPECT_EQ(take(StringDBCSMid3(s, c.start, c.n)), c.mid3) << c.start << "," << c.n;
  }
}

TEST_F(DoubleByte, SearchesNeverMatchOnASecondByte) {
  Text s(kKatakanaA + "xa");
  EXPECT_EQ(StringInStr(1, s, Text("a")), 4);  // not the 0x41 inside the katakana
  EXPECT_EQ(StringInStr(1, s, Text("A")), 4);
  EXPECT_EQ(StringDBCSInStr(1, s, Text("a")), 3);
  EXPECT_EQ(StringCountFields(s, Text("A")), 2);
  EXPECT_EQ(take(StringNthField(s, Text("a"), 1)), kKatakanaA + "x");
  EXPECT_EQ(take(StringReplaceAll(s, Text("A"), Text("-"))), kKatakanaA + "x-");
  // a start in the middle of a character moves on to the next one
  EXPECT_EQ(StringInStr(2, Text(kKatakanaA + kKatakanaA), Text(kKatakanaA)), 3);
}

// A needle that ends in a lone lead byte matches the first half of a
// character; the next search starts after that character, not on its second
// byte (which here is itself a lead-byte value).
TEST_F(DoubleByte, SearchesResumeAfterAHalfMatchedCharacter) {
  Text s("\x83\x83\x83\x41");
  Text lead("\x83");
  EXPECT_EQ(StringCountFields(s, lead), 3);
  EXPECT_EQ(take(StringNthField(s, lead, 2)), "\x83");
  EXPECT_EQ(take(StringNthField(s, lead, 3)), "\x41");
  EXPECT_EQ(take(StringReplaceAll(s, lead, Text("-"))), "-\x83-\x41");
}

TEST_F(DoubleByte, CharacterPositionsOfInStr) {
  Text s(kNihongo + "x" + kNihongo);
  EXPECT_EQ(StringDBCSInStr(1, s, Text("\x96\x7B")), 2);
  EXPECT_EQ(StringDBCSInStr(3, s, Text("\x96\x7B")), 6);
  EXPECT_EQ(StringDBCSInStr(1, s, Text("x")), 4);
  EXPECT_EQ(StringDBCSInStr(9, s, Text("x")), 0);
  EXPECT_EQ(StringDBCSInStr(9, s, Text("")), 9);
}

TEST_F(DoubleByte, LeadByteAtTheEnd) {
  Text s("ab\x93");
  EXPECT_EQ(StringDBCSLen(s), 3);
  EXPECT_EQ(take(StringDBCSRight(s, 1)), "\x93");
  EXPECT_EQ(take(StringDBCSMid3(s, 3, 5)), "\x93");
  EXPECT_EQ(take(StringDBCSLeft(s, 5)), "ab\x93");
  EXPECT_EQ(StringDBCSInStr(1, s, Text("\x93")), 3);
  EXPECT_EQ(take(runTrim(s)), "ab\x93");
  EXPECT_EQ(take(StringTitleCase(s)), "Ab\x93");
  EXPECT_EQ(take(StringUCase(s)), "AB\x93");
  EXPECT_EQ(StringCountFields(s, Text("\x93")), 2);
}

TEST_F(DoubleByte, TrimKnowsTheIdeographicSpace) {
  Text s(kIdeographicSpace + " " + kNihongo + kIdeographicSpace);
  EXPECT_EQ(take(runLTrim(s)), kNihongo + kIdeographicSpace);
  EXPECT_EQ(take(runRTrim(s)), kIdeographicSpace + " " + kNihongo);
  EXPECT_EQ(take(runTrim(s)), kNihongo);
  // a trail byte equal to a space is no blank
  Text trail("\x81\x20x");
  EXPECT_EQ(take(runLTrim(trail)), "\x81\x20x");
}

TEST_F(DoubleByte, CasingLeavesTrailBytesAlone) {
  Text s(kKatakanaA + "b\x83\x61");  // katakana with trail bytes 'A' and 'a'
  EXPECT_EQ(take(StringUCase(s)), kKatakanaA + "B\x83\x61");
  EXPECT_EQ(take(StringLCase(s)), kKatakanaA + "b\x83\x61");
  EXPECT_EQ(take(StringTitleCase(Text("ab cD " + kNihongo))), "Ab Cd " + kNihongo);
}

}  // namespace
