/*
 * Checks the fold table against an independently written expectation for all 256 bytes, then
 * checks that compareNames, compareNameBytes, sameName and foldedName agree. The STRING cases use
 * embedded zero bytes and null strings to show that a name is bounded by its counted length, not
 * by a terminator.
 */
#include "text/namefold.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace {

TEST(NameFold, EveryByte) {
  // The lower-case letters of the Mac OS Roman set and their capitals.
  const std::map<int, int> roman = {
      {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81},
      {0x8D, 0x82}, {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA},
      {0x93, 0xED}, {0x94, 0xEB}, {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1},
      {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD}, {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3},
      {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE}, {0xD8, 0xD9}, {0xF5, 0x49}};
  // The expectation is built in buildFold's order: identity, ASCII lower case minus 32, then the
  // listed pair.
  for (int b = 0; b < 256; b++) {
    int expected = b;
    if (b >= 'a' && b <= 'z') expected = b - 32;
    if (auto it = roman.find(b); it != roman.end()) expected = it->second;
    EXPECT_EQ(zv::kNameFold[size_t(b)], expected) << std::hex << b;
    // A folded byte folds to itself, so folding once is enough to compare.
    EXPECT_EQ(zv::kNameFold[zv::kNameFold[size_t(b)]], zv::kNameFold[size_t(b)]) << std::hex << b;
  }
}

TEST(NameFold, BothFormsOfComparison) {
  struct Case {
    const char *a, *b;
    int32_t order;
  } cases[] = {
      {"Helvetica", "HELVETICA", 0},
      {"Helvetica", "Helveticax", -1},
      {"Helveticax", "Helvetica", 1},
      {"", "", 0},
      {"", "a", -1},
      {"apple", "Banana", -1},  // folded, not byte order
      {"_", "a", 1},            // 0x5F against 0x41 once folded
      {"\x8A", "\x80", 0},      // a Roman pair
      {"\xF5", "i", 0},
      {"\x80", "\x8A", 0},
      {"\xE0", "a", 1},         // unsigned
  };
  // Each case goes through both the terminated and the counted form, so their signs must match;
  // strlen supplies the counts.
  for (const Case& c : cases) {
    EXPECT_EQ(zv::compareNames(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(zv::compareNameBytes(c.a, int32_t(strlen(c.a)), c.b, int32_t(strlen(c.b))), c.order)
        << c.a << " vs " << c.b;
  }
}

TEST(NameFold, CountedFormComparesOnlyItsBytes) {
  // Bytes past the counts are ignored, so X and Y are never compared.
  EXPECT_EQ(zv::compareNameBytes("abcX", 3, "ABCY", 3), 0);
  EXPECT_EQ(zv::compareNameBytes("a\0b", 3, "A\0B", 3), 0);
  EXPECT_EQ(zv::compareNameBytes("a\0b", 3, "A\0C", 3), -1);
  EXPECT_EQ(zv::compareNameBytes("abc", 3, "ABC", 2), 1);
  // A negative count is an empty run: here both runs are empty and compare equal.
  EXPECT_EQ(zv::compareNameBytes("abc", -5, "", 0), 0);
  EXPECT_EQ(zv::compareNameBytes("abc", 1, "x", -1), 1);
  // A null pointer reads as the empty name.
  EXPECT_EQ(zv::compareNames(nullptr, ""), 0);
}

}  // namespace

TEST(NameFold, SameNameAndFoldedNameAgreeWithTheComparison) {
  // Exhaustive over all 65536 byte pairs: sameName, and equality of the folded keys, must match
  // compareNameBytes returning 0, which is what lets a map keyed by foldedName find every name
  // that sameName accepts.
  for (int a = 0; a < 256; a++) {
    for (int b = 0; b < 256; b++) {
      const char x = char(a), y = char(b);
      const bool same = zv::compareNameBytes(&x, 1, &y, 1) == 0;
      ASSERT_EQ(zv::sameName(std::string_view(&x, 1), std::string_view(&y, 1)), same) << std::hex << a << " " << b;
      ASSERT_EQ(zv::foldedName(std::string_view(&x, 1)) == zv::foldedName(std::string_view(&y, 1)), same)
          << std::hex << a << " " << b;
    }
  }
  EXPECT_TRUE(zv::sameName("Helvetica", "HELVETICA"));
  EXPECT_FALSE(zv::sameName("Helvetica", "Helveticax"));
  EXPECT_TRUE(zv::sameName(std::string_view("a\0b", 3), std::string_view("A\0B", 3)));
  EXPECT_FALSE(zv::sameName(std::string_view("a\0b", 3), std::string_view("a", 1)));
  EXPECT_EQ(zv::foldedName("Window1"), "WINDOW1");
}

TEST(NameFold, StringsCompareByTheirCountedBytes) {
  // Explicit lengths keep the embedded zero and the byte after it, so a and b have 7 bytes and c
  // has 5, and c matches neither.
  zv::STRING a = zv::stringMake("Timer\0x", 7), b = zv::stringMake("TIMER\0X", 7), c = zv::stringMake("timer", 5);
  EXPECT_TRUE(zv::sameName(a, b));
  EXPECT_FALSE(zv::sameName(a, c));
  EXPECT_TRUE(zv::sameName(c, std::string_view("TIMER")));
  EXPECT_TRUE(zv::sameName(zv::STRING(nullptr), std::string_view()));  // no text is the empty name
  EXPECT_TRUE(zv::sameName(zv::STRING(nullptr), zv::STRING(nullptr)));
  EXPECT_FALSE(zv::sameName(zv::STRING(nullptr), c));
  EXPECT_EQ(zv::foldedName(b), std::string("TIMER\0X", 7));
  EXPECT_EQ(zv::foldedName(zv::STRING(nullptr)), "");
  // Each string made here is released with stringUnlock.
  for (zv::STRING s : {a, b, c}) zv::stringUnlock(s);
}
