/*
 * Checks convertText by both outcome and bytes, using the same three characters written in each
 * encoding. It covers empty input, equal code pages, conversions among the Japanese pages and
 * through the system, UTF-16 read and written here, and code pages the system refuses.
 */
#include "intl/textconvert.h"

#include <gtest/gtest.h>

#include "intl/encodings.h"

namespace zv::intl {
namespace {

struct Result {
  ConvertOutcome outcome;
  std::string bytes;
};
Result convert(int32_t from, int32_t to, const std::string& text) {
  Result r;
  r.outcome = convertText(from, to, text, r.bytes);
  return r;
}

const std::string kNihongoSjis = "\x93\xfa\x96\x7b\x8c\xea";        // 日本語
const std::string kNihongoEuc = "\xc6\xfc\xcb\xdc\xb8\xec";
const std::string kNihongoIso = "\x1b$B\x46\x7c\x4b\x5c\x38\x6c\x1b(J";
const std::string kNihongoUtf8 = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
const std::string kNihongoUtf16 = std::string("\xe5\x65\x2c\x67\x9e\x8a", 6);

TEST(TextConvert, EmptyAndEqual) {
  // Empty text gives Empty before the code pages are compared, even though they differ here.
  EXPECT_EQ(convert(932, 900000, "").outcome, ConvertOutcome::Empty);
  const Result same = convert(900000, 900000, kNihongoEuc);
  EXPECT_EQ(same.outcome, ConvertOutcome::Same);
  // Same returns no bytes, because the input itself is the result.
  EXPECT_TRUE(same.bytes.empty());
}

// Strings with zero bytes need an explicit length. In the odd-byte case, three bytes decode to 'a'
// and U+FFFD, and the expected output shows U+FFFD written as '?' in Latin 1.
TEST(TextConvert, Conversions) {
  const struct {
    const char* what;
    int32_t from, to;
    std::string text, expected;
  } cases[] = {
      {"EUC-JP to Shift_JIS", 900000, 932, kNihongoEuc, kNihongoSjis},
      {"EUC-JP to ISO-2022-JP", 900000, 900001, kNihongoEuc, kNihongoIso},
      {"ISO-2022-JP to EUC-JP", 900001, 900000, kNihongoIso, kNihongoEuc},
      {"Shift_JIS to UTF-8", 932, 65001, kNihongoSjis, kNihongoUtf8},
      {"EUC-JP to UTF-8", 900000, 65001, kNihongoEuc, kNihongoUtf8},
      {"UTF-8 to ISO-2022-JP", 65001, 900001, kNihongoUtf8, kNihongoIso},
      {"Shift_JIS to UTF-16, two bytes a character", 932, 1200, kNihongoSjis, kNihongoUtf16},
      {"Latin 1 to UTF-16", 1252, 1200, "caf\xe9", std::string("c\0a\0f\0\xe9\0", 8)},
      // UTF-16 is read here, not handed to the system, which refuses it
      {"UTF-16 to Latin 1", 1200, 1252, std::string("c\0a\0f\0\xe9\0", 8), "caf\xe9"},
      {"UTF-16 to EUC-JP", 1200, 900000, kNihongoUtf16, kNihongoEuc},
      {"UTF-16 odd byte", 1200, 1252, std::string("a\0b", 3), "a?"},
      {"UTF-8 to Latin 1", 65001, 1252, "caf\xc3\xa9", "caf\xe9"},
  };
  for (const auto& c : cases) {
    const Result r = convert(c.from, c.to, c.text);
    EXPECT_EQ(r.outcome, ConvertOutcome::Converted) << c.what;
    EXPECT_EQ(r.bytes, c.expected) << c.what;
  }
}

TEST(TextConvert, SystemRefusalGivesAnEmptyResult) {
  EXPECT_EQ(convert(kNoCodePage, 65001, "abc").outcome, ConvertOutcome::Empty);
  EXPECT_EQ(convert(12345, 65001, "abc").outcome, ConvertOutcome::Empty);
  EXPECT_EQ(convert(65001, 12345, "abc").outcome, ConvertOutcome::Empty);
  // The Japanese route fails late: EUC-JP becomes Shift_JIS and decodes through the system, then
  // the system refuses the target, so the result is still Empty.
  EXPECT_EQ(convert(900000, 12345, kNihongoEuc).outcome, ConvertOutcome::Empty);
}

}  // namespace
}  // namespace zv::intl
