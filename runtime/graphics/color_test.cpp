#include "graphics/color.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Color, ReferenceSwapsRedAndBlue) {
  EXPECT_EQ(colorRefFromColor(0xFF0000), 0x0000FFu);
  EXPECT_EQ(colorRefFromColor(0x123456), 0x563412u);
  EXPECT_EQ(colorFromColorRef(0x563412), 0x123456);
}

TEST(Color, RecordRoundTripKeepsEveryByte) {
  for (int32_t c : {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0x80FF7F, 0xFEFDFC}) {
    const ColorRecord r = colorRecord(c);
    EXPECT_EQ(colorFromRecord(r), c) << std::hex << c;
  }
  EXPECT_EQ(colorRecord(0xFF0000).red, 0xFFFF);
  EXPECT_EQ(colorFromRecord(colorRecord(0xFF0000)), 16711680);
}

TEST(Color, RecordsFromOtherSourcesDropTheLowByte) {
  EXPECT_EQ(colorFromRecord({0x12FF, 0x3400, 0x56AB}), 0x123456);
}

struct ComponentCase {
  int32_t (*make)();
  int32_t expected;
};

TEST(Color, ComponentConstructors) {
  const ComponentCase cases[] = {
      {[] { return RuntimeRGB(255, 0, 0); }, 0xFF0000},
      {[] { return RuntimeRGB(300, -5, 128); }, 0xFF0080},
      {[] { return RuntimeHSV(0, 1, 1); }, 0xFF0000},
      {[] { return RuntimeHSV(1.0 / 3, 1, 1); }, 0x00FF00},
      {[] { return RuntimeHSV(2.0 / 3, 1, 1); }, 0x0000FF},
      {[] { return RuntimeHSV(0.5, 0, 0.6); }, 0x999999},
      {[] { return RuntimeHSV(1, 1, 1); }, 0xFF0000},
      {[] { return RuntimeCMY(0, 0, 0); }, 0xFFFFFF},
      {[] { return RuntimeCMY(1, 0, 1); }, 0x00FF00},
  };
  for (const ComponentCase& c : cases) EXPECT_EQ(c.make(), c.expected) << std::hex << c.expected;
}

}  // namespace
}  // namespace zv
