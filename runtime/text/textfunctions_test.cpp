// The text functions on a single-byte page: boundary tables for each, the
// field walk's remembered position, and the fast exact search against the
// plain scan.
#include "text/textfunctions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/bytesearch.h"
#include "text/texttestpage.h"

using zv::STRING;

namespace {

using zvtest::Text;
using zvtest::take;

// Every test runs on a single-byte page or is skipped, and TearDown forgets the remembered field
// position so that no test inherits another test's walk.
class TextFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zvtest::usePage(false)) GTEST_SKIP() << "the system's code page is a double-byte one";
  }
  void TearDown() override { zv::forgetFieldPosition(); }
};

TEST_F(TextFunctions, PiecesClampTheirPositions) {
  Text s("abcdef");
  EXPECT_EQ(take(StringLeft(s, 2)), "ab");
  EXPECT_EQ(take(StringLeft(s, -1)), "");
  EXPECT_EQ(take(StringLeft(s, 99)), "abcdef");
  EXPECT_EQ(take(StringRight(s, 2)), "ef");
  // StringMid2 maps any start at or below 1 to offset 0, so starts 0 and 1 both give the whole
  // text.
  EXPECT_EQ(take(StringMid2(s, 0)), "abcdef");
  EXPECT_EQ(take(StringMid2(s, 1)), "abcdef");
  EXPECT_EQ(take(StringMid2(s, 3)), "cdef");
  EXPECT_EQ(take(StringMid2(s, 7)), "");
  // Start 0 is one place before the first byte and still counts against the length, so a length of
  // 3 covers that place, a and b.
  EXPECT_EQ(take(StringMid3(s, 0, 3)), "ab");
  EXPECT_EQ(take(StringMid3(s, 2, 3)), "bcd");
  EXPECT_EQ(take(StringMid3(s, 5, 99)), "ef");
  // INT32_MIN is passed on unchanged rather than decremented, and a span of INT32_MAX from there
  // ends before the first byte.
  EXPECT_EQ(take(StringMid3(s, INT32_MIN, INT32_MAX)), "");
  EXPECT_EQ(take(StringMid3(s, 2, -1)), "");
  EXPECT_EQ(StringLen(s), 6);
  EXPECT_EQ(StringLen(nullptr), 0);
  // the whole string is the argument itself
  STRING whole = StringMid3(s, 1, 6);
  EXPECT_EQ(whole, s.s);
  // whole holds its own reference, which is given back here; Text's destructor releases only the
  // reference it made.
  zv::stringUnlock(whole);
}

TEST_F(TextFunctions, AscAndChr) {
  // The byte is read unsigned, so 0xE9 gives 233.
  EXPECT_EQ(StringAsc(Text("\xE9x")), 0xE9);
  EXPECT_EQ(StringAsc(nullptr), 0);
  EXPECT_EQ(take(StringChr(0)), std::string(1, '\0'));
  // Only the low byte of the code is kept, so 321 becomes 65.
  EXPECT_EQ(take(StringChr(65 + 256)), "A");
  EXPECT_EQ(StringDBCSAsc(Text("\x93\xFA")), 0x93);  // single-byte page: byte twin
}

// Each row gives the 1-based answer of the case-ignoring InStr and of the byte-exact InStrB, with
// 0 meaning no match. A start at or below 1 searches from the first byte, and a start past the end
// finds nothing. The two columns differ only where case differs.
TEST_F(TextFunctions, InStrBoundaries) {
  struct Case {
    int32_t start;
    const char *s, *find;
    int32_t inStr, inStrB;
  } cases[] = {
      {1, "", "x", 0, 0},
      {7, "abc", "", 7, 7},    // an empty needle gives the start, even outside
      {-3, "abc", "", -3, -3},
      {0, "abcabc", "c", 3, 3},
      {-5, "abcabc", "c", 3, 3},
      {4, "abcabc", "c", 6, 6},
      {7, "abcabc", "c", 0, 0},
      {5, "abcabc", "bc", 5, 5},
      {6, "abcabc", "bc", 0, 0},
      {1, "HELLO WORLD", "world", 7, 0},
      {1, "hello world", "WORLD", 7, 0},
      {1, "abc", "abcd", 0, 0},
      {1, "aaab", "aab", 2, 2},
      {INT32_MAX, "abc", "a", 0, 0},
      {INT32_MIN, "abc", "c", 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringInStr(c.start, Text(c.s), Text(c.find)), c.inStr) << c.s << " / " << c.find;
    EXPECT_EQ(StringInStrB(c.start, Text(c.s), Text(c.find)), c.inStrB) << c.s << " / " << c.find;
    EXPECT_EQ(StringDBCSInStr(c.start, Text(c.s), Text(c.find)), c.inStr) << c.s << " / " << c.find;
  }
}

TEST_F(TextFunctions, InStrBFastPathFindsWhatTheScanFinds) {
  // A good-suffix table that ignores the needle's borders skips this match.
  const std::string text = std::string(90, 'c') + "aaaabb" + "aaaba";
  // The needle is preceded by 90 c's and the six bytes of aaaabb, so the answer is 97.
  EXPECT_EQ(StringInStrB(1, Text(text), Text("aaaba")), 97);
  const std::string longer = std::string(200, 'x') + "needle-in-the-haystack" + std::string(200, 'x');
  EXPECT_EQ(StringInStrB(1, Text(longer), Text("needle-in-the-haystack")), 201);
  // Starting one byte past the only occurrence leaves nothing to find.
  EXPECT_EQ(StringInStrB(202, Text(longer), Text("needle-in-the-haystack")), 0);
}

// A million random cases on small alphabets, where borders and repeated
// suffixes are common, comparing the fast search with the plain scan.
TEST_F(TextFunctions, FastSearchAgreesWithThePlainScanOnAMillionCases) {
  // A fixed seed draws the same cases on every run, so a case printed by a failure can be
  // replayed.
  std::mt19937 random(20261212);
  std::string text, needle;
  int32_t found = 0;
  for (int i = 0; i < 1000000; i++) {
    const int alphabet = 2 + int(random() % 3);
    const int32_t m = 2 + int32_t(random() % 9);
    // Needles are 2 to 10 bytes over 2 to 4 letters and texts are 0 to 159 bytes, so some needles
    // are longer than their text.
    const int32_t n = int32_t(random() % 160);
    needle.resize(size_t(m));
    text.resize(size_t(n));
    for (char& c : needle) c = char('a' + random() % alphabet);
    for (char& c : text) c = char('a' + random() % alphabet);
    // The 0-based start is below n; an empty text uses 0 because taking a value modulo zero is
    // undefined.
    const int32_t k = n ? int32_t(random() % uint32_t(n)) : 0;
    const auto* t = reinterpret_cast<const uint8_t*>(text.data());
    const auto* f = reinterpret_cast<const uint8_t*>(needle.data());
    const int32_t plain = zv::findBytesPlain(t, n, f, m, k);
    // ASSERT stops at the first disagreement instead of reporting thousands of them.
    ASSERT_EQ(zv::findBytesFast(t, n, f, m, k), plain) << text << " / " << needle << " from " << k;
    if (plain >= 0) found++;
  }
  EXPECT_GT(found, 100000);  // the cases do exercise matches
}

// Both functions ignore case, and an empty needle or an empty text returns the source unchanged.
// For aaa with a replaced by aa, Replace gives aaaa, and ReplaceAll doubles all three a's for six.
TEST_F(TextFunctions, ReplaceAndReplaceAll) {
  struct Case {
    const char *s, *find, *r, *once, *all;
  } cases[] = {
      {"a-b-c", "-", "+", "a+b-c", "a+b+c"},
      {"a-b-c", "", "+", "a-b-c", "a-b-c"},
      {"", "x", "y", "", ""},
      {"abc", "x", "y", "abc", "abc"},
      {"Hello hello", "HELLO", "bye", "bye hello", "bye bye"},
      {"aaa", "a", "aa", "aaaa", "aaaaaa"},      // the replacement is never searched
      {"aaaa", "aa", "b", "baa", "bb"},          // occurrences do not overlap
      {"abc", "abc", "", "", ""},
      {"xabcx", "abc", "", "xx", "xx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(StringReplace(Text(c.s), Text(c.find), Text(c.r))), c.once) << c.s;
    EXPECT_EQ(take(StringReplaceAll(Text(c.s), Text(c.find), Text(c.r))), c.all) << c.s;
  }
}

// Each of the 5000 semicolons becomes five bytes, so the result is 20000 bytes longer, and a lost
// or shifted piece anywhere fails the comparison.
TEST_F(TextFunctions, ReplaceAllOfALongTextIsExact) {
  std::string s, expected;
  for (int i = 0; i < 5000; i++) {
    s += "field" + std::to_string(i) + ";";
    expected += "field" + std::to_string(i) + "<sep>";
  }
  EXPECT_EQ(take(StringReplaceAll(Text(s), Text(";"), Text("<sep>"))), expected);
}

// An empty text has no fields, and an empty separator gives one empty field. An n of zero, a
// negative n or an n past the count gives an empty result. Separators do not overlap, so a:::b
// splits at its first two colons and its field 2 is :b.
TEST_F(TextFunctions, CountFieldsAndNthField) {
  struct Case {
    const char *s, *sep;
    int32_t count;
    int32_t n;
    const char* field;
  } cases[] = {
      {"", ",", 0, 1, ""},
      {"abc", "", 1, 1, ""},
      {"abc", ",", 1, 1, "abc"},
      {"a,b", ",", 2, 3, ""},
      {"a,b,c", ",", 3, 2, "b"},
      {"a,b,c", ",", 3, 3, "c"},
      {"a,b,c", ",", 3, 0, ""},
      {"a,b,c", ",", 3, -1, ""},
      {",,", ",", 3, 2, ""},
      {"aXbxc", "x", 3, 3, "c"},       // the separator ignores case
      {"one::two::three", "::", 3, 2, "two"},
      {"a:::b", "::", 2, 2, ":b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringCountFields(Text(c.s), Text(c.sep)), c.count) << c.s;
    EXPECT_EQ(take(StringNthField(Text(c.s), Text(c.sep), c.n)), c.field) << c.s << " #" << c.n;
  }
}

// The remembered position must never answer for bytes it was not found in:
// not after the walk goes backwards, not for another separator, not after the
// variable's text was changed in place, and not for a new string at the
// address of a freed one.
TEST_F(TextFunctions, RememberedFieldPositionIsNeverStale) {
  Text s("a,b;c,d;e");
  // Field 3 by commas is d;e. The next calls go back to field 1 and then switch separators, and
  // each must be answered from the bytes.
  EXPECT_EQ(take(StringNthField(s, Text(","), 3)), "d;e");
  EXPECT_EQ(take(StringNthField(s, Text(","), 1)), "a");
  EXPECT_EQ(take(StringNthField(s, Text(";"), 2)), "c,d");
  EXPECT_EQ(take(StringNthField(s, Text(","), 2)), "b;c");

  STRING variable = zv::stringFromText("x,y,z");
  EXPECT_EQ(take(StringNthField(variable, Text(","), 2)), "y");
  *zv::stringWritableByte(variable, 1) = '-';  // "x-y,z"
  // The comma after x became a dash in the same block, so x-y,z has two fields: field 2 is z and
  // field 3 is empty.
  EXPECT_EQ(take(StringNthField(variable, Text(","), 2)), "z");
  EXPECT_EQ(take(StringNthField(variable, Text(","), 3)), "");

  // In each round second is searched right after first is freed, so a position kept for first's
  // address would be tried on second's bytes if second reused that block.
  for (int round = 0; round < 50; round++) {
    STRING first = zv::stringFromText("p,q,r,s");
    EXPECT_EQ(take(StringNthField(first, Text(","), 3)), "r");
    zv::stringUnlock(first);
    STRING second = zv::stringFromText("pq,r,s,t");  // same size: may take the freed block
    EXPECT_EQ(take(StringNthField(second, Text(","), 3)), "s");
    EXPECT_EQ(take(StringNthField(second, Text(","), 4)), "t");
    zv::stringUnlock(second);
  }
  zv::stringUnlock(variable);
}

TEST_F(TextFunctions, FieldWalkMatchesIndependentAnswers) {
  std::string message;
  // Every third number is followed by two tabs, which leaves an empty field. The 300 numbers and
  // 400 tabs make 401 fields, the last one empty after the final tab.
  for (int i = 0; i < 300; i++) message += std::to_string(i * 7) + (i % 3 ? "\t" : "\t\t");
  Text s(message);
  Text tab("\t");
  const int32_t count = StringCountFields(s, tab);
  std::vector<std::string> walked;
  for (int32_t i = 1; i <= count; i++) walked.push_back(take(StringNthField(s, tab, i)));
  for (int32_t i = count; i >= 1; i -= 37) {
    // Forgetting the position makes each lookup count from the start, independently of the walk.
    // Steps of 37 sample fields 401, 364 and so on down to 31.
    zv::forgetFieldPosition();
    EXPECT_EQ(take(StringNthField(s, tab, i)), walked[size_t(i - 1)]) << i;
  }
  EXPECT_EQ(take(StringNthField(s, tab, count + 1)), "");
}

// Mode 0 orders bytes, so a (97) comes after A (65) and gives 1, while mode 1 orders by locale and
// gives -1 for the same pair. A proper prefix sorts first, and each result is exactly -1, 0 or 1.
TEST_F(TextFunctions, StrCompModes) {
  struct Case {
    const char *a, *b;
    int32_t binary, locale;
  } cases[] = {
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"a", "", 1, 1},
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"\xE0", "z", 1, 9},  // locale order is the system's: not checked
      {"a", "A", 1, -1},    // case counts in both modes
      {"A", "a", -1, 1},
      {"same", "same", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringStrCompare(Text(c.a), Text(c.b), 0), c.binary) << c.a << " / " << c.b;
    // 9 marks rows whose locale answer depends on the system, so for those rows only the byte
    // order is checked.
    if (c.locale != 9) {
      EXPECT_EQ(StringStrCompare(Text(c.a), Text(c.b), 1), c.locale) << c.a << " / " << c.b;
    }
  }
}

TEST_F(TextFunctions, TrimFamily) {
  struct Case {
    const char *s, *left, *right, *both;
  } cases[] = {
      {"", "", "", ""},
      {" \t \t", "", "", ""},
      {"  a b  ", "a b  ", "  a b", "a b"},
      {"\tx", "x", "\tx", "x"},
      {"x", "x", "x", "x"},
      {" \ta b\t ", "a b\t ", " \ta b", "a b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(runLTrim(Text(c.s))), c.left) << '"' << c.s << '"';
    EXPECT_EQ(take(runRTrim(Text(c.s))), c.right) << '"' << c.s << '"';
    EXPECT_EQ(take(runTrim(Text(c.s))), c.both) << '"' << c.s << '"';
    // Only non-empty texts with nothing to trim are expected to return the argument's own STRING;
    // that result still holds a reference that must be given back.
    if (*c.s && std::string(c.s) == c.both) {
      Text s(c.s);
      zv::STRING trimmed = runTrim(s);
      EXPECT_EQ(trimmed, s.s) << "nothing to trim shares the text";
      zv::stringUnlock(trimmed);
    }
  }
}

// Title case upper-cases a letter at the start or after a space or tab and lower-cases the rest. A
// hyphen does not start a word, so case-words becomes Case-words.
TEST_F(TextFunctions, Casing) {
  struct Case {
    const char *s, *lower, *upper, *title;
  } cases[] = {
      {"", "", "", ""},
      {"hello WORLD", "hello world", "HELLO WORLD", "Hello World"},
      {"mIXed  cASE-words x", "mixed  case-words x", "MIXED  CASE-WORDS X", "Mixed  Case-words X"},
      {"\tab 12c", "\tab 12c", "\tAB 12C", "\tAb 12c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(StringLCase(Text(c.s))), c.lower);
    EXPECT_EQ(take(StringUCase(Text(c.s))), c.upper);
    EXPECT_EQ(take(StringTitleCase(Text(c.s))), c.title);
  }
}

}  // namespace
