/*
 * Checks the page mapping arithmetic on made-up device metrics, with no printer involved. One test
 * runs an A4 sheet at 600 dpi through several chosen resolutions and compares all six fields. The
 * other feeds a device with no resolution and one with extreme values to show the results neither
 * divide by zero nor overflow.
 */
#include "graphics/pagemapping.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(PageMapping, UnitsAreDotsOfTheChosenResolution) {
  // A4 at 600 dpi: 4960 × 7016 dots, 4800 × 6800 printable.
  const DeviceMetrics a4{4960, 7016, 4800, 6800, 600, 600};
  // In the points case, 7016 × 72 / 600 = 841.92 truncates to 841, and the printable 4800 × 72 /
  // 600 gives 576.
  struct Case {
    int32_t hres, vres;
    PageMapping expected;
  } cases[] = {
      {0, 0, {595, 841, 4960, 7016, 576, 816}},        // points
      {300, 150, {2480, 1754, 4960, 7016, 2400, 1700}},  // half and a quarter of the dots
      {600, 600, {4960, 7016, 4960, 7016, 4800, 6800}},  // the device's own dots
      {-5, 72, {595, 841, 4960, 7016, 576, 816}},
  };
  for (const Case& c : cases) {
    const PageMapping m = pageMapping(a4, c.hres, c.vres);
    EXPECT_EQ(m.windowWidth, c.expected.windowWidth) << c.hres;
    EXPECT_EQ(m.windowHeight, c.expected.windowHeight) << c.vres;
    EXPECT_EQ(m.viewportWidth, c.expected.viewportWidth);
    EXPECT_EQ(m.viewportHeight, c.expected.viewportHeight);
    EXPECT_EQ(m.pageWidth, c.expected.pageWidth);
    EXPECT_EQ(m.pageHeight, c.expected.pageHeight);
  }
}

TEST(PageMapping, OddDevicesNeitherDivideByZeroNorOverflow) {
  // With zero dpi, scaled returns the dots unchanged, so widths stay 100 and 190 whatever
  // resolution is asked for.
  const PageMapping none = pageMapping({100, 200, 90, 190, 0, 0}, 300, 300);
  EXPECT_EQ(none.windowWidth, 100);
  EXPECT_EQ(none.pageHeight, 190);
  // INT32_MAX × INT32_MAX fits in 64 bits and is then clamped to INT32_MAX; a printable height of
  // 1 at 1 dpi in points becomes 72.
  const PageMapping huge = pageMapping({INT32_MAX, INT32_MAX, INT32_MAX, 1, 1, 1}, INT32_MAX, 72);
  EXPECT_EQ(huge.windowWidth, INT32_MAX);
  EXPECT_EQ(huge.pageHeight, 72);
}

}  // namespace
}  // namespace zv
