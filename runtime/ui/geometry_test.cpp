/*
 * Table-driven tests of the geometry helpers and of the window-kind styles. Each case feeds fixed
 * inputs to one function and compares the result with hand-worked values, so these rules are
 * checked without a window system. The window-kind test swaps in an assertion hook to capture what
 * invalid kinds report, then restores the previous hook before it checks them.
 */
#include "ui/geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/assertion.h"
#include "ui/windowkind.h"

namespace zv {
namespace {

TEST(LockResize, RightAndBottomLocksCarryTheirEdgesAndTheOppositeLockDecidesStretching) {
  struct Case {
    Locks locks;
    Rect16 expected;  // from {10, 20, 30, 60} with dx 15, dy 5
  } cases[] = {
      {{false, false, false, false}, {10, 20, 30, 60}},
      {{true, true, false, false}, {10, 20, 30, 60}},  // left and top alone do nothing
      {{false, false, true, false}, {10, 35, 30, 75}}, // moves
      {{true, false, true, false}, {10, 20, 30, 75}},  // stretches
      {{false, false, false, true}, {15, 20, 35, 60}},
      {{false, true, false, true}, {10, 20, 35, 60}},
      {{true, true, true, true}, {10, 20, 35, 75}},
  };
  // Every case starts from the same rectangle. changed must be true exactly when the expected
  // rectangle differs from it.
  for (const Case& c : cases) {
    Rect16 r{10, 20, 30, 60};
    const bool changed = lockResize(r, c.locks, 15, 5);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(changed, !(c.expected == Rect16{10, 20, 30, 60}));
  }
  // Shrinking by more than the width: right goes from 60 to 30 while left stays at 20, so the
  // width drops from 40 to 10.
  Rect16 shrink{10, 20, 30, 60};
  lockResize(shrink, {true, false, true, false}, -30, 0);
  EXPECT_EQ(shrink, (Rect16{10, 20, 30, 30}));
}

TEST(Placement, OffsetsTheContentRectangleByItsPlacementValue) {
  struct Case {
    int32_t placement;
    Rect16 expected;  // from {0, 0, 300, 400} on a 1024 x 768 screen
  } cases[] = {
      {0, {100, 4, 400, 404}},
      {1, {117, 312, 417, 712}},  // (1024-400)/2 = 312, (768-300)/4 = 117
      {2, {117, 312, 417, 712}},
      {3, {117, 312, 417, 712}},
      {4, {50, 10, 350, 410}},
      {5, {0, 0, 300, 400}},
      {-1, {0, 0, 300, 400}},
  };
  // Placement 0 moves the rectangle 4 right and 100 down, and placement 4 moves it 10 right and 50
  // down. Placements 5 and -1 reach the default and change nothing.
  for (const Case& c : cases) {
    Rect16 r{0, 0, 300, 400};
    placeContent(r, c.placement, 1024, 768);
    EXPECT_EQ(r, c.expected) << c.placement;
  }
  // A window larger than the screen: the divisions truncate toward zero.
  Rect16 big{0, 0, 803, 1031};
  // Here dx is (1024-1031)/2 = -3 and dy is (768-803)/4 = -8.
  placeContent(big, 2, 1024, 768);
  EXPECT_EQ(big, (Rect16{-8, -3, 795, 1028}));
}

TEST(SizeLimits, TheDraggedEdgeMovesAndFrameAndCaptionAreNotClientArea) {
  const FrameMetrics frame{4, 4, 20, 0};  // client = outer - 8 wide, - 28 high
  const SizeLimits limits{100, 50, 300, 200};
  struct Case {
    int32_t edge;
    Rect32 outer, expected;
  } cases[] = {
      {kEdgeRight, {0, 0, 50, 500}, {0, 0, 108, 228}},
      {kEdgeLeft, {0, 0, 50, 500}, {-58, 0, 50, 228}},
      {kEdgeTopLeft, {100, 100, 150, 120}, {42, 42, 150, 120}},
      {kEdgeBottomRight, {0, 0, 200, 100}, {0, 0, 200, 100}},  // within: untouched
      {kEdgeTop, {0, 0, 500, 20}, {0, -58, 308, 20}},
  };
  // For kEdgeTopLeft the 50 by 20 outer has a client of 42 by -8, raised to 100 by 50. So left =
  // 150-108 = 42 and top = 120-78 = 42.
  for (const Case& c : cases) {
    Rect32 r = c.outer;
    clampSizing(r, c.edge, limits, frame);
    EXPECT_EQ(r, c.expected) << c.edge;
  }
  // A 5 by 5 outer gives negative client sizes, yet with no limits fit returns them as they are.
  Rect32 free{0, 0, 5, 5};
  clampSizing(free, kEdgeRight, {}, frame);
  EXPECT_EQ(free, (Rect32{0, 0, 5, 5}));  // zero limits are no limits
}

TEST(FullScreen, TakesTheScreenSharingMostOfTheFrame) {
  const std::vector<Rect32> screens{{0, 0, 1024, 768}, {1024, 0, 2048, 768}};
  // The first frame overlaps 124 pixels of screen 0 and 276 of screen 1 at equal height, so screen
  // 1 wins. The second frame overlaps 224 against 76.
  EXPECT_EQ(screenForFrame({900, 10, 1300, 300}, screens), 1);
  EXPECT_EQ(screenForFrame({800, 10, 1100, 300}, screens), 0);
  // A frame off every screen gets the fallback 0.
  EXPECT_EQ(screenForFrame({5000, 5000, 5100, 5100}, screens), 0);
  // Together these two checks say the full-screen mask is exactly the complement of the caption
  // and thick-frame bits.
  EXPECT_EQ(kFullScreenStyleMask & (kWS_CAPTION | kWS_THICKFRAME), 0u);
  EXPECT_EQ(kFullScreenStyleMask | kWS_CAPTION | kWS_THICKFRAME, 0xFFFFFFFFu);
  EXPECT_EQ(restoredStyle(0, 4, true), kWS_BORDER | kWS_THICKFRAME);
  EXPECT_EQ(restoredStyle(0, 0, false), kWS_CAPTION);
}

TEST(TabOrder, WrapsBothWaysAndSkipsWhatCannotTakeTheFocus) {
  const std::vector<bool> can{false, true, true, false, true, false};
  auto focusable = [&](int32_t i) { return bool(can[i]); };
  struct Case {
    int32_t current;
    bool backwards;
    int32_t expected;
  } cases[] = {{1, false, 2}, {2, false, 4}, {4, false, 1}, {1, true, 4}, {4, true, 2},
               {-1, false, 1}, {-1, true, 4}, {5, false, 1}, {0, true, 4}};
  // For current 5 going forward, index 0 is skipped and 1 taken. For 0 going backwards, -1 wraps
  // to 5, which is not focusable, then 4 is taken.
  for (const Case& c : cases) EXPECT_EQ(nextTabStop(6, c.current, c.backwards, focusable), c.expected);
  // With nothing focusable, or no children at all, the result is -1. When n is 0 the loop never
  // calls focusable.
  EXPECT_EQ(nextTabStop(3, 0, false, [](int32_t) { return false; }), -1);
  EXPECT_EQ(nextTabStop(0, -1, false, [](int32_t) { return true; }), -1);
}

// The hook appends file:line for each report here. It is global so that the plain function pointer
// passed as the hook can reach it.
std::vector<std::string> reports;
void capture(int, int, const char* file, int line) { reports.push_back(std::string(file) + ":" + std::to_string(line)); }

TEST(WindowKinds, EachKindHasItsStylesAndTenIsAnInternalError) {
  struct Case {
    int32_t kind;
    uint32_t style, exStyle;
    bool modal, document;
  } cases[] = {
      {0, kWS_CAPTION | kWS_THICKFRAME | kWS_SYSMENU, 0, false, true},
      {1, kWS_POPUP | kWS_CAPTION | kWS_THICKFRAME | kWS_SYSMENU, kWS_EX_TOOLWINDOW | kWS_EX_WINDOWEDGE, false, false},
      {2, kWS_POPUP | kWS_DLGFRAME | kWS_SYSMENU, 0, true, false},
      {3, kWS_POPUP | kWS_CAPTION | kWS_SYSMENU, kWS_EX_DLGMODALFRAME, true, false},
      {4, kWS_POPUP | kWS_BORDER | kWS_SYSMENU, 0, true, false},
      {5, kWS_POPUP | kWS_BORDER | kWS_SYSMENU, kWS_EX_CLIENTEDGE, true, false},
      {6, kWS_CAPTION | kWS_SYSMENU, 0, false, true},
      {7, kWS_POPUP | kWS_BORDER | kWS_SYSMENU, kWS_EX_TOOLWINDOW | kWS_EX_WINDOWEDGE | kWS_EX_CLIENTEDGE, true, false},
      {8, kWS_CAPTION | kWS_THICKFRAME | kWS_SYSMENU, 0, false, true},
      {9, kWS_POPUP | kWS_CAPTION | kWS_THICKFRAME | kWS_SYSMENU,
       kWS_EX_TOOLWINDOW | kWS_EX_WINDOWEDGE | kWS_EX_TOPMOST, false, false},
  };
  for (const Case& c : cases) {
    WindowKindStyle s;
    ASSERT_TRUE(windowKindStyle(c.kind, true, true, false, s));
    EXPECT_EQ(s.style, c.style) << c.kind;
    EXPECT_EQ(s.exStyle, c.exStyle) << c.kind;
    EXPECT_EQ(s.modal, c.modal) << c.kind;
    EXPECT_EQ(s.document, c.document) << c.kind;
  }
  WindowKindStyle zoom;
  // With the other flag combination, kind 0 is expected to lose the thick frame and gain the
  // minimize and maximize boxes.
  windowKindStyle(0, false, false, true, zoom);
  EXPECT_EQ(zoom.style, kWS_CAPTION | kWS_SYSMENU | kWS_MINIMIZEBOX | kWS_MAXIMIZEBOX);

  // The hook is swapped so the reports from the invalid kinds are captured. The old hook is
  // restored before the comparison, so later tests get it back.
  AssertionHook old = setAssertionHook(capture);
  reports.clear();
  WindowKindStyle bad;
  EXPECT_FALSE(windowKindStyle(10, true, true, true, bad));
  EXPECT_FALSE(windowKindStyle(-1, true, true, true, bad));
  setAssertionHook(old);
  // Each rejected kind, 10 and -1, reports once from the same site.
  EXPECT_EQ(reports, (std::vector<std::string>{"window:421", "window:421"}));
}

}  // namespace
}  // namespace zv
