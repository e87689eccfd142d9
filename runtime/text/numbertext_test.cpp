/*
 * Unit tests for the number text functions: Str's general form, exponents, Format with very many
 * decimals, Val's radix prefixes and stopping rules, CDbl's separators, and, on host builds, CStr
 * with swapped locale separators. Where an extern entry exists, its result is checked alongside
 * the zv function through a helper that copies the text and then drops the reference.
 */
#include "text/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/numberparse.h"

namespace {

// Takes over the caller's reference: the string is unlocked once its bytes are copied, so every
// call result passed here is given back.
std::string text(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

TEST(NumberText, StrGeneralForm) {
  // 0.00001 and 1000000 are the edges of fixed form, and the values just outside them go to
  // exponent form. 0.00390625 lies exactly halfway between 0.0039062 and 0.0039063 and goes to the
  // even 2. 12345678.5 is 1.23456785e+07, also halfway, so it keeps the even 8.
  const std::pair<double, const char*> cases[] = {
      {-0.0, "0"},       {0.0, "0"},          {0.00001, "0.00001"},     {0.000001, "1.0000000e-06"},
      {1234567, "1.2345670e+06"}, {2.5, "2.5"}, {100, "100"},          {1000000, "1000000"},
      {-1.5, "-1.5"},    {1e300, "1.0000000e+300"}, {-2.5e-200, "-2.5000000e-200"}, {1.0 / 3, "0.3333333"},
      {0.00390625, "0.0039062"}, {0.01171875, "0.0117188"},  // halfway: to even
      {12345678.5, "1.2345678e+07"}, {5e-324, "4.9406565e-324"},
      {INFINITY, "inf"}, {-INFINITY, "-inf"}, {NAN, "nan"}, {-NAN, "nan"}};
  // The zv function and the StringStr entry must give the same text.
  for (auto [x, t] : cases) {
    EXPECT_EQ(zv::strText(x), t) << x;
    EXPECT_EQ(text(StringStr(x)), t) << x;
  }
}

TEST(NumberText, ExponentsHaveASignAndAtLeastTwoDigits) {
  // Even an exponent of 0 is written with its sign and two digits.
  EXPECT_EQ(zv::fixedOrExponent(5, true, 2), "5.00e+00");
  EXPECT_EQ(zv::fixedOrExponent(5e-7, true, 1), "5.0e-07");
  EXPECT_EQ(zv::fixedOrExponent(-0.0, false, 2), "0.00");
  // 1e308 in fixed form with 2 decimals has 309 integer digits, the point and 2 decimals, 312
  // characters in all.
  EXPECT_EQ(zv::fixedOrExponent(1e308, false, 2).size(), 312u);
}

// However many decimals a pattern asks for, the text grows to hold them, and
// the digits stay exact: the smallest denormal ends in 5 at its 1074th
// decimal, and 1e308's binary value has 309 integer digits.
TEST(NumberText, ManyDecimalsOfExtremeValues) {
  const std::string zeros(3000, '0');
  const std::string huge = zv::formatNumber(-1e308, "-#,##0." + zeros, ".", ",");
  // 309 digits need 102 commas. With the sign and the point the total is 1 + 309 + 102 + 1 + 3000.
  EXPECT_EQ(huge.size(), 1 + 309 + 102 + 1 + 3000u);
  // The 1 in the 18th digit shows that the binary value of 1e308 is printed, not 10^308.
  EXPECT_EQ(huge.substr(0, 24), "-100,000,000,000,000,001");
  EXPECT_EQ(huge.find_first_not_of('0', 1 + 309 + 102 + 1), std::string::npos);

  const std::string tiny = zv::formatNumber(5e-324, "0." + zeros, ".", ",");
  // The text is the zero, the point and the 3000 decimals asked for.
  ASSERT_EQ(tiny.size(), 2 + 3000u);
  EXPECT_EQ(tiny.substr(2, 323), std::string(323, '0'));
  // The first nonzero digits come at the 324th decimal, after 323 zeros.
  EXPECT_EQ(tiny.substr(325, 8), "49406564");
  EXPECT_EQ(tiny[2 + 1073], '5');
  EXPECT_EQ(tiny.find_first_not_of('0', 2 + 1074), std::string::npos);

  const std::string sci = zv::formatNumber(1.7976931348623157e308, "0." + zeros + "E+", ".", ",");
  EXPECT_EQ(sci.substr(0, 12), "1.7976931348");
  EXPECT_EQ(sci.substr(sci.size() - 5), "E+308");
  // Decimals asked beyond 1100 are not written: 309 digits, the point and 1100 decimals.
  EXPECT_EQ(zv::fixedOrExponent(1e308, false, 1 << 30).size(), 309 + 1 + 1100u);
}

TEST(NumberText, ValAndCDbl) {
  // &H, &B and &O accept either case. An unknown radix letter gives 0, and digits outside the
  // radix are skipped. &HFFFFFFFF reads as -1. A decimal text ends at its first stray character,
  // so "0x10" reads 0, and "1e+" without exponent digits reads as 1.
  const std::pair<const char*, double> vals[] = {{"&H1F", 31}, {"&h1f", 31}, {"&B101", 5}, {"&O17", 15},
                                                 {"&X1", 0},   {"12abc", 12}, {"abc", 0},  {"  -2.5e3x", -2500},
                                                 {"&HFFFFFFFF", -1}, {"&H1_F", 31}, {"&B12", 1}, {"1e400", INFINITY},
                                                 {"-1e400", -INFINITY}, {"1e-400", 0}, {"inf", 0}, {"nan", 0},
                                                 {"0x10", 0}, {"+.5e1", 5}, {"1e+", 1}, {"\t\n 7", 7}};
  for (auto [t, v] : vals) {
    zv::STRING s = zv::stringFromText(t);
    EXPECT_EQ(StringVal(s), v) << t;
    zv::stringUnlock(s);
  }
  // A negative zero keeps its sign.
  EXPECT_TRUE(std::signbit(zv::parseVal("-0")));
  // A radix form skips every byte outside its digits, a zero byte too; a
  // decimal text ends at one.
  EXPECT_EQ(zv::parseVal(std::string_view("&H1\0F", 5)), 31);
  EXPECT_EQ(zv::parseVal(std::string_view("12\0" "34", 5)), 12);
  // The thousands separator is dropped and the decimal separator is read as the point; an empty
  // thousands separator drops nothing.
  EXPECT_EQ(zv::cdblValue("1,234.5", ".", ","), 1234.5);
  EXPECT_EQ(zv::cdblValue("1.234,5", ",", "."), 1234.5);
  EXPECT_EQ(zv::cdblValue("2,5", ",", ""), 2.5);
}

TEST(NumberText, FormatPatterns) {
  // A second section after ";" serves negatives and a third serves zero. A sign appears only where
  // the pattern writes one, so -5 under "0" gives "5". "%" scales 0.256 to 25.6, rounded to 26. An
  // empty or plain-text pattern gives an empty text, while "Scientific" in any case is a named
  // form.
  const struct {
    double x;
    const char* pattern;
    const char* text;
  } cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},  {12345, "#,##0", "12,345"},        {1234567, "#,##0", "1,234,567"},
      {5, "#,##0", "5"},                 {-5, "0", "5"},                    {-5, "-0", "-5"},
      {-5, "0;(0)", "(5)"},              {0, "0;(0);\\z\\e\\r\\o", "zero"},         {0.256, "0%", "26%"},
      {3, "#.##", "3."},                 {3, "0.00", "3.00"},               {1234567.0, "Scientific", "1.234567E+06"},
      {-1234567.0, "SCIENTIFIC", "-1.234567E+06"}, {12.5, "", ""},         {12.5, "abc $", ""},
      {5, "+0", "+5"},                   {0, "+0", "0"},                    {1500, "0.0e+", "1.5e+03"},
      {0.0015, "0.00E-", "1.50E-03"},    {7, "\\#0", "#7"},                 {123456789, "0", "123456789"},
      {0.5, "#", "0"},                   {1e308, "0.00", nullptr},
  };
  for (auto& c : cases) {
    const std::string got = zv::formatNumber(c.x, c.pattern, ".", ",");
    // A null expected text means only the length is checked.
    if (c.text) EXPECT_EQ(got, c.text) << c.x << " " << c.pattern;
    else EXPECT_EQ(got.size(), 312u) << c.pattern;  // 309 integer digits, the point, 2 decimals
  }
}

#if defined(ZV_HOST)
TEST(NumberText, CStrUsesTheLocalesDecimalSeparator) {
  // The separators are swapped for this test and restored at its end, so later tests see "." and
  // "," again.
  zv::setLocaleSeparatorsForTests(",", ".");
  EXPECT_EQ(text(runCStr(2.5)), "2,5");
  // CStr's exponent form uses the locale's decimal separator as well.
  EXPECT_EQ(text(runCStr(1234567)), "1,2345670e+06");
  zv::STRING s = zv::stringFromText("1.234,5");
  EXPECT_EQ(runCDbl(s), 1234.5);
  zv::stringUnlock(s);
  zv::setLocaleSeparatorsForTests(".", ",");
}
#endif

}  // namespace
