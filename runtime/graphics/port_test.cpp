/*
 * Checks Port's coordinate, colour, font and detach rules against a RecordingSurface, which
 * appends one string for each call it receives to log. Colours in the log are colour refs, so a
 * fore colour of 0xFF0000 logs as 0000FF. For each test the fixture puts in an assertion hook that
 * collects reports, and it restores the previous hook afterwards.
 */
#include "graphics/port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/recordingsurface.h"

namespace zv {
namespace {

using Log = std::vector<std::string>;

class PortRules : public ::testing::Test {
 protected:
  void SetUp() override {
    port = std::make_unique<Port>(std::make_unique<RecordingSurface>(&log));
    // capture is a plain function pointer, so it writes to the static reports list, which each
    // test clears.
    oldHook = setAssertionHook(capture);
    reports.clear();
  }
  void TearDown() override { setAssertionHook(oldHook); }
  static void capture(int, int code, const char* file, int line) {
    reports.push_back(std::to_string(code) + " " + file + " " + std::to_string(line));
  }
  Log log;
  std::unique_ptr<Port> port;
  AssertionHook oldHook = nullptr;
  static inline std::vector<std::string> reports;
};

TEST_F(PortRules, LinesRunLeftToRightAndIncludeTheirEnd) {
  port->drawLine(10, 10, 0, 0);
  // Drawn from the opposite end first; the log must come out identical.
  Log reversed = log;
  log.clear();
  port->drawLine(0, 0, 10, 10);
  EXPECT_EQ(log, reversed);
  EXPECT_EQ(log, (Log{"line w1 000000 0,0 10,10", "pixel 10,10 000000"}));
}

TEST_F(PortRules, PenHeightDrawsParallelLinesOnePixelApart) {
  port->penHeight = 3;
  port->penWidth = 2;
  port->setForeColor(0xFF0000);
  // Swapped to run 0,4 to 5,1. Both ends move down one pixel for each of the three copies, and
  // each end pixel goes on the right-hand end.
  port->drawLine(5, 1, 0, 4);
  EXPECT_EQ(log, (Log{"line w2 0000FF 0,4 5,1", "pixel 5,1 0000FF", "line w2 0000FF 0,5 5,2", "pixel 5,2 0000FF",
                      "line w2 0000FF 0,6 5,3", "pixel 5,3 0000FF"}));
}

TEST_F(PortRules, RectanglesCloseAtTheirStartingCorner) {
  port->drawRect(0, 0, 10, 10);
  port->fillRect(2, 3, 4, 5);
  port->clearRect(1, 1, 2, 2);
  EXPECT_EQ(log, (Log{"line w1 000000 0,0 10,0 10,10 0,10 0,0", "fill 2,3-6,8 000000", "clear 1,1-3,3"}));
}

TEST_F(PortRules, OriginIsAddedAndOffsetSubtracted) {
  port->origin = {100, 50};
  port->offset = {30, 20};
  port->drawOval(0, 0, 10, 20, false);
  port->drawRoundRect(1, 2, 3, 4, 5, 6, true);
  port->drawIcon(SystemIcon::kCaution, 0, 0);
  port->setPixel(1, 1, 0x00FF00);
  // Origin 100,50 less offset 30,20 moves every point by 70,30. The round corner sizes 5,6 are not
  // moved.
  EXPECT_EQ(log, (Log{"oval 70,30-80,50 w1 000000", "fillRound 71,32-74,36 5,6", "icon 2 70,30", "pixel 71,31 00FF00"}));
}

TEST_F(PortRules, StringsSitOnTheirBaselineAndWrapOnlyWhenAsked) {
  port->drawString("one two", 7, 5, 20, 0);
  port->drawString("one two", 7, 5, 20, 50);
  ASSERT_EQ(log.size(), 3u);
  // Only one font selection happens for both strings, and it uses the default state.
  EXPECT_EQ(log[0], "font '' 0 0");
  // The top of 8 is the baseline 20 minus the recording surface's ascent of 12.
  EXPECT_EQ(log[1], "text 'one two' 5,8-30000,32767 000000");
  EXPECT_EQ(log[2], "text 'one two' 5,8-55,32767 000000");
}

TEST_F(PortRules, FontIsChosenAgainOnlyAfterAChange) {
  port->stringWidth("a", 1);
  port->textHeight();
  port->setTextFont("Arial");
  port->setTextSize(14);
  port->setStyle(kStyleBold, true);
  port->setStyle(kStyleUnderline, true);
  port->setStyle(kStyleBold, false);
  EXPECT_EQ(port->textAscent(), 12);
  // stringWidth selects the font and textHeight reuses it. The four setters lead to a single new
  // selection at textAscent, with bold set and then cleared before it.
  EXPECT_EQ(log, (Log{"font '' 0 0", "font 'Arial' 14 4"}));
  EXPECT_TRUE(port->hasStyle(kStyleUnderline));
  EXPECT_FALSE(port->hasStyle(kStyleBold));
}

TEST_F(PortRules, TextOnAPortThatMayNotDrawIsReportedAndNotDrawn) {
  port->mayDraw = false;
  port->drawString("x", 1, 0, 0, 0);
  EXPECT_EQ(reports, (std::vector<std::string>{"4 Graphics 1319"}));
  EXPECT_TRUE(log.empty());
}

struct PictureCase {
  int32_t w, h, sx, sy, sw, sh;
  const char* expected;
};

TEST_F(PortRules, PictureSizesOfMinusTenThousandMeanNatural) {
  // Any non-null pointer gets past drawPicture's pixels check. Only the sizes appear in the log.
  PixelImage image{30, 20, reinterpret_cast<uint32_t*>(this), nullptr};
  const PictureCase cases[] = {
      {kNaturalSize, kNaturalSize, 0, 0, kNaturalSize, kNaturalSize, "image 30,20 1,2-31,22 from 0,0-30,20"},
      {60, 40, 0, 0, kNaturalSize, kNaturalSize, "image 30,20 1,2-61,42 from 0,0-60,40"},
      {60, 40, 5, 6, 10, 8, "image 30,20 1,2-61,42 from 5,6-15,14"},
      {kNaturalSize, 10, 0, 0, 15, kNaturalSize, "image 30,20 1,2-31,12 from 0,0-15,10"},
  };
  for (const PictureCase& c : cases) {
    log.clear();
    port->drawPicture(image, 1, 2, c.w, c.h, c.sx, c.sy, c.sw, c.sh);
    EXPECT_EQ(log, Log{c.expected});
  }
}

TEST_F(PortRules, PolygonsTakeTheirPointsInPairs) {
  const int32_t xy[] = {0, 0, 10, 0, 5, 8};
  port->origin = {1, 1};
  port->drawPolygon(xy, 3, false);
  port->drawPolygon(xy, 3, true);
  // A count of 1 is below the minimum of two, so nothing is logged.
  port->drawPolygon(xy, 1, true);
  EXPECT_EQ(log, (Log{"polygon 1,1 11,1 6,9", "fillPolygon 1,1 11,1 6,9"}));
}

TEST_F(PortRules, ADetachedPortDrawsNothingAndAnswersZero) {
  port->setForeColor(0xFF0000);
  port->detach();
  // detach() destroys the surface, and the recording surface logs its own destruction.
  EXPECT_EQ(log, Log{"gone"});
  port->drawLine(0, 0, 1, 1);
  port->drawString("x", 1, 0, 0, 0);
  port->fillRect(0, 0, 1, 1);
  port->nextPage();
  EXPECT_EQ(port->width(), 0);
  EXPECT_EQ(port->textHeight(), 0);
  EXPECT_EQ(port->pixel(0, 0), 0);
  EXPECT_EQ(log, Log{"gone"});
  // Colour state outlives the surface; 16711680 is 0xFF0000.
  EXPECT_EQ(port->foreColor(), 16711680);
}

TEST_F(PortRules, PixelsReadBackAsColours) {
  auto* surface = static_cast<RecordingSurface*>(port->surface());
  // The stored ref comes back through colorFromColorRef with its bytes swapped, as 0x123456.
  surface->stored = 0x563412;
  EXPECT_EQ(port->pixel(3, 4), 0x123456);
  surface->stored = kNoPixel;
  EXPECT_EQ(port->pixel(3, 4), 0);
}

}  // namespace
}  // namespace zv
