/*
 * Checks the numeric entries against fixed values: radix text, saturating integer conversion,
 * rounding and arccosine, colour construction, round trips between colours and their components,
 * and the random generator's exact steps from known seeds.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Copies a runtime string out and releases it, so each checked result is also freed.
std::string text(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

TEST(Numbers, HexAndOct) {
  const struct {
    int32_t value;
    const char* hex;
    const char* oct;
  } cases[] = {{0, "0", "0"}, {8, "8", "10"}, {255, "FF", "377"}, {-1, "FFFFFFFF", "37777777777"},
               {INT32_MIN, "80000000", "20000000000"}};
  // INT32_MIN shows that the value is read as unsigned: a leading 8 in hex and a leading 2 in
  // octal.
  for (auto c : cases) {
    EXPECT_EQ(text(RuntimeHex(c.value)), c.hex) << c.value;
    EXPECT_EQ(text(RuntimeOct(c.value)), c.oct) << c.value;
  }
}

TEST(Numbers, ConversionsToIntegerTruncateAndSaturateToTheIndefinite) {
  // 2147483648.0 is one past INT32_MAX and -2147483649.0 is the first value refused below, so both
  // give INT32_MIN; -2147483648.9 truncates to INT32_MIN as an ordinary value.
  const std::pair<double, int32_t> cases[] = {{2.9, 2},           {-2.9, -2},         {0.0, 0},
                                              {2147483647.0, INT32_MAX}, {2147483648.0, INT32_MIN},
                                              {-2147483648.9, INT32_MIN}, {-2147483649.0, INT32_MIN},
                                              {NAN, INT32_MIN},   {INFINITY, INT32_MIN}};
  for (auto [x, n] : cases) EXPECT_EQ(FPToInt(x), n) << x;
  EXPECT_EQ(SingleToInt(-7.75f), -7);
  EXPECT_EQ(IntToFP(-3), -3.0);
}

TEST(Numbers, RoundingAndChoices) {
  EXPECT_EQ(RuntimeRound(2.5), 3);
  EXPECT_EQ(RuntimeRound(-2.5), -2);
  EXPECT_EQ(RuntimeMax(1, 2), 2);
  EXPECT_EQ(RuntimeMin(1, 2), 1);
  EXPECT_TRUE(std::isnan(RuntimeACos(1.5)));
  EXPECT_TRUE(std::isnan(RuntimeACos(-1.01)));
  EXPECT_NEAR(RuntimeACos(0.5), std::acos(0.5), 1e-15);
  EXPECT_NEAR(RuntimeACos(-1), M_PI, 1e-15);
  EXPECT_EQ(BitwiseXor(0xF0, 0xFF), 0x0F);
}

TEST(Numbers, ColoursFromComponents) {
  EXPECT_EQ(RuntimeRGB(300, -5, 128), 0xFF0080);
  // Half intensity scales to 127.5 and truncates to 0x7F.
  EXPECT_EQ(RuntimeHSV(0, 0, 0.5), 0x7F7F7F);
  EXPECT_EQ(RuntimeHSV(0, 1, 1), 0xFF0000);
  EXPECT_EQ(RuntimeHSV(1.0, 1, 1), 0xFF0000);  // hue 1 counts as 0
  EXPECT_EQ(RuntimeHSV(1.0 / 3, 1, 1), 0x00FF00);
  EXPECT_EQ(RuntimeCMY(0, 1, 1), 0xFF0000);
  // Units clamp per component: 2 goes to 255, and -1 and NaN go to 0.
  EXPECT_EQ(zv::unitColour(2, -1, NAN), 0xFF0000);
}

TEST(Numbers, ComponentsOfColours) {
  EXPECT_EQ(readColorRed(0x123456), 0x12);
  EXPECT_EQ(readColorGreen(0x123456), 0x34);
  EXPECT_EQ(readColorBlue(0x123456), 0x56);
  EXPECT_EQ(readColorRed(int32_t(0xAB123456)), int32_t(0xFFFFAB12));  // shifted, not masked
  EXPECT_DOUBLE_EQ(readColorCyan(0x00FFFF), 1.0);
  EXPECT_DOUBLE_EQ(readColorMagenta(0xFF00FF), 1.0);
  EXPECT_DOUBLE_EQ(readColorYellow(0xFFFFFF), 0.0);
  // Hue, saturation and value round trip through HSV.
  for (int32_t c : {0xFF0000, 0x00FF00, 0x0000FF, 0x336699, 0xC08040, 0x808080, 0x000000}) {
    // One step of difference is allowed because unitColour truncates after scaling by 255.
    const int32_t back = RuntimeHSV(readColorHue(c), readColorSaturation(c), readColorValue(c));
    for (int shift : {0, 8, 16}) EXPECT_NEAR((back >> shift) & 0xFF, (c >> shift) & 0xFF, 1) << std::hex << c;
  }
  // Cyan, magenta and yellow round trip through CMY.
  for (int32_t c : {0xFF0000, 0x00FF00, 0x0000FF, 0x336699, 0xC08040, 0x808080, 0x000000, 0xFFFFFF}) {
    const int32_t back = RuntimeCMY(readColorCyan(c), readColorMagenta(c), readColorYellow(c));
    for (int shift : {0, 8, 16}) EXPECT_NEAR((back >> shift) & 0xFF, (c >> shift) & 0xFF, 1) << std::hex << c;
  }
  EXPECT_EQ(readColorSaturation(0), 0);
  EXPECT_EQ(readColorHue(0x808080), 0);
}

// The generator's Schrage step divides by 12773, as compiled applications'
// random sequences always have (the textbook constant is 127773).
TEST(Numbers, RandomNumbersFollowTheLanguagesGenerator) {
  int32_t seed = 0;
  // The seed becomes 1, and one step gives 16807 * (1 % 12773) - 2836 * 0 = 16807.
  const double first = zv::nextRandom(seed, 0);  // a zero tick count seeds with 1
  EXPECT_EQ(seed, 16807);
  EXPECT_EQ(first, double(16807 & 0xFFFFF) / 1048576.0);
  zv::nextRandom(seed, 0);
  EXPECT_EQ(seed, 16807 * (16807 % 12773) - 2836 * (16807 / 12773));
  seed = 0;
  zv::nextRandom(seed, 0x80000005u);  // the top bit is cleared
  // Clearing the top bit leaves 5, and since 5 / 12773 is 0, one step gives 84035.
  EXPECT_EQ(seed, 16807 * 5);
  // Further draws from this seed stay in [0, 1).
  for (int i = 0; i < 10000; ++i) {
    const double r = zv::nextRandom(seed, 0);
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

}  // namespace
