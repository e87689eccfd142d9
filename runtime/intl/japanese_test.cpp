/*
 * Checks the Japanese byte converters and the JIS arithmetic under them. The fixed cases compare
 * exact output bytes, including text cut off inside a character or an escape sequence. Each
 * converter call in those cases goes through run, so a read past the end shows up under the
 * address sanitizer. The grid test builds each of the 94 x 94 JIS X 0208 positions in all three
 * encodings from jis.h alone. It converts each one through convertText for every ordered pair of
 * code pages, then converts the whole grid as one text.
 */
#include "intl/japanese.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "intl/encodings.h"
#include "intl/jis.h"
#include "intl/textconvert.h"

namespace zv::intl {
namespace {

using Converter = void (*)(std::string_view, std::string&);

// Runs a converter on a heap copy of exactly the input's size, so that a
// read past the end is caught by the address sanitizer.
std::string run(Converter convert, const std::string& input) {
  // An empty input still gets a one-byte block, but the view handed on has length zero; any other
  // input fills its block exactly.
  std::unique_ptr<char[]> exact(new char[input.size() ? input.size() : 1]);
  std::copy(input.begin(), input.end(), exact.get());
  // Prefilled so that a converter that appended instead of replacing would fail; the empty case
  // expects empty output.
  std::string out = "stale";
  convert(std::string_view(exact.get(), input.size()), out);
  return out;
}

// Kept as its own string so that escape sequences are joined by concatenation, away from hex
// escapes that could swallow the characters after them.
const std::string ESC = "\x1b";

struct Case {
  const char* what;
  Converter convert;
  std::string input;
  std::string expected;
};

TEST(JapaneseConverters, Cases) {
  // In the first case, ESC $B selects kanji. Row 0x30 is even, so cell 0x21 gives trail 0x21 +
  // 0x7E = 0x9F, and the lead is (0x31 >> 1) + 0x70 = 0x88. The closing ESC (B writes nothing.
  const Case cases[] = {
      // the escape sequences are dropped; only the character remains
      {"ISO kanji pair", iso2022JpToShiftJis, ESC + "$B\x30\x21" + ESC + "(B", "\x88\x9f"},
      {"ISO ESC $@ selects kanji", iso2022JpToShiftJis, ESC + "$@\x30\x21", "\x88\x9f"},
      {"ISO ESC K selects kanji", iso2022JpToShiftJis, ESC + "K\x30\x21", "\x88\x9f"},
      {"ISO katakana", iso2022JpToShiftJis, ESC + "(I\x36\x45" + ESC + "(J!", "\xb6\xc5!"},
      {"ISO line break ends kanji", iso2022JpToShiftJis, ESC + "$B\x30\x21\n\x30\x21", "\x88\x9f\n\x30\x21"},
      {"ISO unknown ( set is ASCII", iso2022JpToShiftJis, ESC + "$B" + ESC + "(Zab", "ab"},
      {"ISO unknown escape is ASCII", iso2022JpToShiftJis, ESC + "$B" + ESC + "Nab", "ab"},
      {"ISO JIS X 0212 is geta", iso2022JpToShiftJis, ESC + "$(D\x30\x21\x30\x22" + ESC + "(Bx", "\x81\xac\x81\xacx"},
      {"ISO kanji mode odd byte kept", iso2022JpToShiftJis, ESC + "$B\x30\x21 \x30\x21", "\x88\x9f \x88\x9f"},
      {"ISO katakana range only", iso2022JpToShiftJis, ESC + "(I\x21\x5f\x60", "\xa1\xdf\x60"},

      {"EUC kanji", eucJpToShiftJis, "\xb0\xa1\xa4\xa2", "\x88\x9f\x82\xa0"},
      {"EUC half-width katakana", eucJpToShiftJis, "\x8e\xb6\x8e\xc5", "\xb6\xc5"},
      {"EUC JIS X 0212 is geta", eucJpToShiftJis, "\x8f\xb0\xa1x", "\x81\xacx"},
      {"EUC bad trail not swallowed", eucJpToShiftJis, "\xb0\n\xb0\xa1", "\xb0\n\x88\x9f"},
      {"EUC SS2 without katakana", eucJpToShiftJis, "\x8e\xe0\xa1", "\x8e\xe0\x9f"},

      {"SJIS to EUC kanji", shiftJisToEucJp, "\x88\x9f\x82\xa0", "\xb0\xa1\xa4\xa2"},
      {"SJIS to EUC katakana", shiftJisToEucJp, "\xb6", "\x8e\xb6"},
      {"SJIS user-defined area is geta", shiftJisToEucJp, "\xf0\x40\xfc\xfc\x82\xa0", "\xa2\xae\xa2\xae\xa4\xa2"},
      {"SJIS trail 0x7F is no trail", shiftJisToEucJp, "\x81\x7f", "\x81\x7f"},
      {"SJIS bad trail not swallowed", shiftJisToEucJp, "\x88\x0a\xb6", "\x88\x0a\x8e\xb6"},

      // ESC $B before kanji, ESC (J before ASCII, and nowhere else
      {"SJIS kanji then ASCII", shiftJisToIso2022Jp, "\x88\x9f\x88\xa0" "ab",
       ESC + "$B\x30\x21\x30\x22" + ESC + "(Jab"},
      {"SJIS ends in kanji", shiftJisToIso2022Jp, "a\x88\x9f", "a" + ESC + "$B\x30\x21" + ESC + "(J"},
      {"SJIS line break in kanji", shiftJisToIso2022Jp, "\x88\x9f\r\n\x88\x9f",
       ESC + "$B\x30\x21" + ESC + "(J\r\n" + ESC + "$B\x30\x21" + ESC + "(J"},
      {"SJIS katakana", shiftJisToIso2022Jp, "\xb6\xc5", ESC + "(I\x36\x45" + ESC + "(J"},
      {"SJIS vendor area is geta", shiftJisToIso2022Jp, "\xfa\x40", ESC + "$B\x22\x2e" + ESC + "(J"},
      {"SJIS bad trail before LF", shiftJisToIso2022Jp, "\x88\x9f\x88\n",
       ESC + "$B\x30\x21\x88" + ESC + "(J\n"},
      {"ASCII only has no escapes", shiftJisToIso2022Jp, "plain text\r\n", "plain text\r\n"},
  };
  // The label is streamed into the failure message, so the one shared check still names the row
  // that failed.
  for (const Case& c : cases) EXPECT_EQ(run(c.convert, c.input), c.expected) << c.what;
}

// Text cut off anywhere: every look-ahead stays inside the input.
TEST(JapaneseConverters, TruncatedInput) {
  // Cut-off text follows one rule: an unfinished escape sequence vanishes, while the bytes of an
  // unfinished character pass through unchanged. In the last Shift_JIS case, the lone 0x88 stays
  // in kanji mode until the closing ESC (J.
  const Case cases[] = {
      {"ISO ESC at end", iso2022JpToShiftJis, "a" + ESC, "a"},
      {"ISO ESC ( at end", iso2022JpToShiftJis, "a" + ESC + "(", "a"},
      {"ISO ESC $ at end", iso2022JpToShiftJis, "a" + ESC + "$", "a"},
      {"ISO ESC $( at end", iso2022JpToShiftJis, "a" + ESC + "$(", "a"},
      {"ISO half pair at end", iso2022JpToShiftJis, ESC + "$B\x30\x21\x30", "\x88\x9f\x30"},
      {"EUC lead at end", eucJpToShiftJis, "a\xb0", "a\xb0"},
      {"EUC SS2 at end", eucJpToShiftJis, "a\x8e", "a\x8e"},
      {"EUC SS3 short", eucJpToShiftJis, "a\x8f\xb0", "a\x8f\xb0"},
      {"SJIS lead at end to EUC", shiftJisToEucJp, "a\x88", "a\x88"},
      {"SJIS user area lead at end", shiftJisToEucJp, "a\xf0", "a\xf0"},
      {"SJIS lead at end to ISO", shiftJisToIso2022Jp, "\x88\x9f\x88", ESC + "$B\x30\x21\x88" + ESC + "(J"},
      {"empty", shiftJisToIso2022Jp, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.convert, c.input), c.expected) << c.what;
}

TEST(JisArithmetic, CornersOfTheGrid) {
  struct Corner {
    uint8_t a, b, lead, trail;
  } corners[] = {{0x21, 0x21, 0x81, 0x40}, {0x21, 0x5F, 0x81, 0x7E}, {0x21, 0x60, 0x81, 0x80},
                 {0x21, 0x7E, 0x81, 0x9E}, {0x22, 0x21, 0x81, 0x9F}, {0x22, 0x7E, 0x81, 0xFC},
                 {0x5E, 0x7E, 0x9F, 0xFC}, {0x5F, 0x21, 0xE0, 0x40}, {0x7E, 0x7E, 0xEF, 0xFC}};
  // Each corner is checked both ways. (0x21, 0x5F) and (0x21, 0x60) show the trail skipping 0x7F,
  // going from 0x7E to 0x80. (0x5E, 0x7E) and (0x5F, 0x21) show the lead jumping from 0x9F to
  // 0xE0, because rows past 0x5E add 0xB0 instead of 0x70.
  for (const Corner& c : corners) {
    const BytePair s = jisToShiftJis(c.a, c.b);
    EXPECT_EQ(s.lead, c.lead) << int(c.a) << "," << int(c.b);
    EXPECT_EQ(s.trail, c.trail) << int(c.a) << "," << int(c.b);
    const BytePair j = shiftJisToJis(c.lead, c.trail);
    EXPECT_EQ(j.lead, c.a);
    EXPECT_EQ(j.trail, c.b);
  }
}

// The three encodings of every JIS X 0208 position, built independently of
// the converters from the rules of each encoding.
struct Forms {
  std::string sjis, euc, iso;
};
// Only the Shift_JIS form uses jis.h, whose arithmetic the corner test pins down. EUC-JP sets the
// high bit of both bytes. The ISO form closes with ESC (J because shiftJisToIso2022Jp ends in
// Roman mode.
Forms formsOf(uint8_t a, uint8_t b) {
  const BytePair s = jisToShiftJis(a, b);
  return {std::string{char(s.lead), char(s.trail)}, std::string{char(a | 0x80), char(b | 0x80)},
          ESC + "$B" + char(a) + char(b) + ESC + "(J"};
}

TEST(JapaneseConverters, EveryGridPositionRoundTripsThroughEveryPair) {
  const int32_t pages[] = {kCodePageShiftJis, kCodePageEucJp, kCodePageIso2022Jp};
  auto form = [](const Forms& f, int32_t page) -> const std::string& {
    return page == kCodePageShiftJis ? f.sjis : page == kCodePageEucJp ? f.euc : f.iso;
  };
  // Holds the Shift_JIS pairs seen so far; a failed insert means two grid positions share one
  // pair.
  std::set<std::pair<int, int>> seen;
  Forms whole;
  for (int a = 0x21; a <= 0x7E; a++) {
    for (int b = 0x21; b <= 0x7E; b++) {
      const Forms f = formsOf(uint8_t(a), uint8_t(b));
      EXPECT_TRUE(seen.insert({uint8_t(f.sjis[0]), uint8_t(f.sjis[1])}).second) << "two positions share " << a << "," << b;
      for (int32_t from : pages) {
        for (int32_t to : pages) {
          // These are the six ordered pairs. EUC-JP and ISO-2022-JP pass through Shift_JIS inside
          // convertText, so both one-step and two-step routes run.
          if (from == to) continue;
          std::string out;
          ASSERT_EQ(convertText(from, to, form(f, from), out), ConvertOutcome::Converted);
          ASSERT_EQ(out, form(f, to)) << a << "," << b << " from " << from << " to " << to;
        }
      }
      // Only the Shift_JIS and EUC-JP wholes are built by hand; the ISO-2022-JP whole comes from
      // the converter below.
      whole.sjis += f.sjis;
      whole.euc += f.euc;
    }
    whole.sjis += "\r\n";
    whole.euc += "\r\n";
  }
  // The whole grid as one text, with a line break after each row.
  std::string iso, back;
  shiftJisToIso2022Jp(whole.sjis, iso);
  EXPECT_EQ(run(eucJpToShiftJis, whole.euc), whole.sjis);
  EXPECT_EQ(run(shiftJisToEucJp, whole.sjis), whole.euc);
  EXPECT_EQ(run(iso2022JpToShiftJis, iso), whole.sjis);
  // Each row costs 6 escape bytes: ESC $B before its first pair and ESC (J before its CR. The LF
  // and the end of the text are already in Roman mode, and every pair is two bytes in both
  // encodings.
  EXPECT_EQ(iso.size(), whole.sjis.size() + 94 * 6);
}

TEST(JapaneseConverters, HalfWidthKatakanaRoundTrips) {
  std::string sjis;
  for (int c = 0xA1; c <= 0xDF; c++) sjis += char(c);
  const std::string euc = run(shiftJisToEucJp, sjis);
  const std::string iso = run(shiftJisToIso2022Jp, sjis);
  // EUC-JP writes 0x8E before each katakana byte, which doubles the size.
  EXPECT_EQ(euc.size(), 2 * sjis.size());
  // Every byte is katakana, so the mode never changes after this first ESC (I.
  EXPECT_EQ(iso.substr(0, 3), ESC + "(I");
  EXPECT_EQ(run(eucJpToShiftJis, euc), sjis);
  EXPECT_EQ(run(iso2022JpToShiftJis, iso), sjis);
}

}  // namespace
}  // namespace zv::intl
