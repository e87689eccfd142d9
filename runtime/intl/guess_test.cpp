/*
 * Tests the Japanese encoding guesser verdict by verdict on short byte strings, covering each
 * escape and lead rule, the whole-text structural fallback and texts cut off in the middle of a
 * character, then checks that guessJapaneseBase turns verdicts into bases or into none. Each text
 * is copied into a heap buffer of exactly its length so that a sanitizer catches any read past the
 * end.
 */
#include "intl/guess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zv::intl {
namespace {

// A heap copy of exactly the text's size, so a read past the end is caught.
JapaneseGuess guess(const std::string& text) {
  // Empty text still gets a one-byte buffer, but the view keeps length zero so no byte is
  // readable.
  std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
  std::copy(text.begin(), text.end(), exact.get());
  return guessJapanese(std::string_view(exact.get(), text.size()));
}

TEST(GuessJapanese, Verdicts) {
  using G = JapaneseGuess;
  const struct {
    const char* what;
    std::string text;
    G expected;
  } cases[] = {
      {"empty", "", G::Undecided},
      {"ASCII", "plain text\r\n", G::Undecided},
      {"ESC $B", "ab\x1b$B\x30\x21", G::Iso2022JpB},
      {"ESC $@", "\x1b$@\x30\x21", G::Iso2022JpAt},
      {"ESC K", "\x1bK\x30\x21", G::Iso2022JpK},
      {"other escapes change nothing", "\x1b(B\x1b$A", G::Undecided},
      {"byte 0x82", "a\x82\xa0", G::ShiftJis},
      {"byte 0x9F", "\x9f\x40", G::ShiftJis},
      {"EUC lead F0 up", "\xf0\xa1", G::EucJp},
      {"EUC trail F0 up", "\xb0\xf5", G::EucJp},
      {"pairs in A1-DF only", "\xb0\xa1\xa4\xa2\xc6\xc7", G::Ambiguous},
      {"SS2 then katakana", "\x8e\xb6", G::Ambiguous},
      {"SS2 then Shift_JIS trail", "\x8e\x40", G::ShiftJis},
      {"half-width katakana then ASCII", "\xb6" "a", G::ShiftJis},
      {"half-width katakana at end", "\xb6", G::ShiftJis},
      {"E0-EF then low trail", "\xe0\x40", G::ShiftJis},
      {"E0-EF then FD", "\xe0\xfd", G::EucJp},
      {"E0-EF then high trail", "\xe0\xa1", G::Ambiguous},
      {"katakana, E0-EF, then SJIS lead", "\xb0\xe0\xa1\x82", G::ShiftJis},
      {"katakana, E0-EF, then FE", "\xb0\xe0\xa1\xfe", G::EucJp},
      {"katakana, E0-EF, cut by ASCII", "\xb0\xe0\xa1\xa1" "a", G::Ambiguous},
      // the byte rules leave these open; the whole text reads as only one
      {"EUC-JP by structure", "\xca\xe2\xa4\xaf\xb0\xf2\xa4\xf2\n", G::EucJp},
      {"Shift_JIS by structure", "\xe0\xa1\xb6\xe0\xa1", G::ShiftJis},
      {"ambiguous, then ESC $B", "\xb0\xa1\x1b$B", G::Iso2022JpB},
      {"ESC at end", "\x1b", G::Undecided},
      {"ESC $ at end", "\x1b$", G::Undecided},
      {"SS2 at end", "\x8e", G::Undecided},
      {"E0 at end", "\xe0", G::Undecided},
  };
  // The guesser keeps reading while Undecided or Ambiguous, so a later ESC $B overrides an
  // ambiguous start; texts ending just after ESC, SS2 or E0 read -1 past the end and stay
  // Undecided.
  for (const auto& c : cases) EXPECT_EQ(guess(c.text), c.expected) << c.what;
}

TEST(GuessJapanese, BaseOfTheGuess) {
  EXPECT_EQ(guessJapaneseBase("\x1b$B\x30\x21"), std::optional<uint32_t>(0x820));
  EXPECT_EQ(guessJapaneseBase("\xb0\xf5"), std::optional<uint32_t>(0x920));
  EXPECT_EQ(guessJapaneseBase("\x82\xa0"), std::optional<uint32_t>(0xA01));
  EXPECT_EQ(guessJapaneseBase("ASCII"), std::nullopt);
  // An Ambiguous verdict has no base, just as Undecided has none.
  EXPECT_EQ(guessJapaneseBase("\xb0\xa1\xa4\xa2"), std::nullopt);
}

}  // namespace
}  // namespace zv::intl
