/*
 * Checks the red and blue swap between the colour integer and the device reference, and that
 * records made from a colour give the same colour back.
 */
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
  // Each component keeps only its high byte: 0x12FF gives 0x12, 0x3400 gives 0x34 and 0x56AB gives
  // 0x56.
  EXPECT_EQ(colorFromRecord({0x12FF, 0x3400, 0x56AB}), 0x123456);
}

}  // namespace
}  // namespace zv
