/*
 * Checks the text forms of numbers: Str's switch between fixed and exponent form, the two-digit
 * signed exponent, Val's prefixes and loose parsing, CDbl with different separators, and a range
 * of Format patterns, including ones that produce very long output. Where the host build allows
 * it, CStr and CDbl are also checked under a comma-decimal locale.
 */
#include "values/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string text(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

TEST(NumberText, StrGeneralForm) {
  // These cases sit on the range bounds: 0.00001 and 1000000 stay fixed, while 0.000001 and
  // 1234567 switch to exponent form.
  const std::pair<double, const char*> cases[] = {
      {-0.0, "0"},       {0.0, "0"},          {0.00001, "0.00001"},     {0.000001, "1.0000000e-06"},
      {1234567, "1.2345670e+06"}, {2.5, "2.5"}, {100, "100"},          {1000000, "1000000"},
      {-1.5, "-1.5"},    {1e300, "1.0000000e+300"}, {-2.5e-200, "-2.5000000e-200"}, {1.0 / 3, "0.3333333"}};
  for (auto [x, t] : cases) {
    EXPECT_EQ(zv::strText(x), t) << x;
    EXPECT_EQ(text(StringStr(x)), t) << x;
  }
}

TEST(NumberText, ExponentsHaveASignAndAtLeastTwoDigits) {
  EXPECT_EQ(zv::fixedOrExponent(5, true, 2), "5.00e+00");
  EXPECT_EQ(zv::fixedOrExponent(5e-7, true, 1), "5.0e-07");
  EXPECT_EQ(zv::fixedOrExponent(-0.0, false, 2), "0.00");
  // 1e308 in fixed form is 309 integer digits, the point and 2 decimals, which is 312 characters.
  EXPECT_EQ(zv::fixedOrExponent(1e308, false, 2).size(), 312u);  // no fixed buffer overflows
}

TEST(NumberText, ValAndCDbl) {
  // "&X1" has no known radix and gives 0; "12abc" fails the integer fast path and is read by the
  // general path as 12.
  const std::pair<const char*, double> vals[] = {{"&H1F", 31}, {"&h1f", 31}, {"&B101", 5}, {"&O17", 15},
                                                 {"&X1", 0},   {"12abc", 12}, {"abc", 0},  {"  -2.5e3x", -2500}};
  for (auto [t, v] : vals) {
    zv::STRING s = zv::stringFromText(t);
    EXPECT_EQ(StringVal(s), v) << t;
    zv::stringUnlock(s);
  }
  EXPECT_EQ(zv::cdblValue("1,234.5", ".", ","), 1234.5);
  EXPECT_EQ(zv::cdblValue("1.234,5", ",", "."), 1234.5);
  // An empty thousands separator is never matched.
  EXPECT_EQ(zv::cdblValue("2,5", ",", ""), 2.5);
}

TEST(NumberText, FormatPatterns) {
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
    if (c.text) EXPECT_EQ(got, c.text) << c.x << " " << c.pattern;
    else EXPECT_EQ(got.size(), 312u) << c.pattern;  // 309 integer digits, the point, 2 decimals
  }
}

#if defined(ZV_HOST)
TEST(NumberText, CStrUsesTheLocalesDecimalSeparator) {
  zv::setLocaleSeparatorsForTests(",", ".");
  EXPECT_EQ(text(runCStr(2.5)), "2,5");
  EXPECT_EQ(text(runCStr(1234567)), "1,2345670e+06");
  zv::STRING s = zv::stringFromText("1.234,5");
  EXPECT_EQ(runCDbl(s), 1234.5);
  zv::stringUnlock(s);
  zv::setLocaleSeparatorsForTests(".", ",");
}
#endif

}  // namespace
