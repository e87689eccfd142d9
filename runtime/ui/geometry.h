// Window geometry that needs no window system: rectangles in the order
// images store them, the lock-based layout of controls, the size limits of
// a sizing window, where a new window goes, and which screen a full-screen
// window takes.
//
// Everything here is arithmetic on numbers that the Win32 glue reads from
// and writes to the system, so that the rules are tested natively.
#pragma once
#include <cstdint>
#include <span>

namespace zv {

// Top, left, bottom, right: the order of a rectangle in the image's objects.
struct Rect16 {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect16&) const = default;
};

struct Locks {
  bool left = false, top = false, right = false, bottom = false;
};

// Moves or stretches r for a change of the window's size by (dx, dy).  A
// right or bottom lock carries that edge; the opposite lock decides whether
// the control stretches (both set) or moves (only the right or bottom).
// False when the locks leave r where it was.
bool lockResize(Rect16& r, Locks locks, int32_t dx, int32_t dy);

// Offsets a new window's content rectangle by its placement value.
void placeContent(Rect16& r, int32_t placement, int32_t screenWidth, int32_t screenHeight);

// The Win32 edge codes of WM_SIZING.
enum SizingEdge : int32_t {
  kEdgeLeft = 1,
  kEdgeRight,
  kEdgeTop,
  kEdgeTopLeft,
  kEdgeTopRight,
  kEdgeBottom,
  kEdgeBottomLeft,
  kEdgeBottomRight
};

// A window's own limits on its client size; 0 is no limit.
struct SizeLimits {
  int32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

// What lies between the outer rectangle and the client area.
struct FrameMetrics {
  int32_t frameX = 0, frameY = 0, caption = 0, menu = 0;
};

struct Rect32 {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect32&) const = default;
};

// Adjusts the outer sizing rectangle so that the client area keeps within
// the limits, moving the edge that the user drags.
void clampSizing(Rect32& outer, int32_t edge, const SizeLimits& limits, const FrameMetrics& frame);

// The index of the screen that shares the most area with the frame, 0 when
// it touches none.
int32_t screenForFrame(const Rect32& frame, std::span<const Rect32> screens);

// Tab navigation among n children of which focusable(i) may take the
// focus: the nearest one after `current` (before it with `backwards`),
// wrapping round.  -1 when none can take it.  current is -1 when the focus
// is on none of them.
template <class Focusable>
int32_t nextTabStop(int32_t n, int32_t current, bool backwards, Focusable focusable) {
  for (int32_t step = 1; step <= n; ++step) {
    int32_t i;
    if (current < 0) {
      i = backwards ? n - step : step - 1;
    } else {
      i = backwards ? current - step : current + step;
      i = ((i % n) + n) % n;
    }
    if (focusable(i)) return i;
  }
  return -1;
}

}  // namespace zv
