/*
 * Pure integer arithmetic on rectangles, with no shared state. lockResize shifts a control's edges
 * by a window's change in size according to its locks. placeContent offsets a new window's content
 * by a placement value. clampSizing fits a dragged outer rectangle to limits on the client size.
 * screenForFrame picks a screen by overlap.
 */
#include "ui/geometry.h"

namespace zv {

bool lockResize(Rect16& r, Locks locks, int32_t dx, int32_t dy) {
  const Rect16 before = r;
  // Left and top locks matter only alongside right and bottom. From {10,20,30,60} with dx 15:
  // right alone locked gives left 35 and right 75 (the control moves); left and right locked gives
  // left 20 and right 75 (it stretches).
  if (locks.right) {
    r.right = int16_t(r.right + dx);
    if (!locks.left) r.left = int16_t(r.left + dx);
  }
  if (locks.bottom) {
    r.bottom = int16_t(r.bottom + dy);
    if (!locks.top) r.top = int16_t(r.top + dy);
  }
  return !(r == before);
}

void placeContent(Rect16& r, int32_t placement, int32_t screenWidth, int32_t screenHeight) {
  int32_t dx = 0, dy = 0;
  switch (placement) {
    case 0:
      dx = 4, dy = 100;
      break;
    case 1:  // the main-screen placement is the centred one here
    case 2:
    case 3:
      // The centred cases take r.right as the width, which equals it when left is 0. A 400 wide
      // rectangle on a 1024 screen moves by (1024-400)/2 = 312, and dy puts it a quarter of the
      // spare height down.
      dx = (screenWidth - r.right) / 2;
      dy = (screenHeight - r.bottom) / 4;
      break;
    case 4:
      dx = 10, dy = 50;
      break;
    default:
      // Any other placement, negatives included, leaves r untouched.
      return;
  }
  r.left = int16_t(r.left + dx);
  r.right = int16_t(r.right + dx);
  r.top = int16_t(r.top + dy);
  r.bottom = int16_t(r.bottom + dy);
}

void clampSizing(Rect32& outer, int32_t edge, const SizeLimits& limits, const FrameMetrics& frame) {
  const bool movesLeft = edge == kEdgeLeft || edge == kEdgeTopLeft || edge == kEdgeBottomLeft;
  const bool movesTop = edge == kEdgeTop || edge == kEdgeTopLeft || edge == kEdgeTopRight;
  const int32_t extraX = 2 * frame.frameX;
  const int32_t extraY = 2 * frame.frameY + frame.caption + frame.menu;
  // A zero bound is skipped. The minimum is tested first, so it wins when both bounds apply.
  auto fit = [](int32_t client, int32_t lo, int32_t hi) {
    if (lo && client < lo) return lo;
    if (hi && client > hi) return hi;
    return client;
  };
  // With frame 4,4 and a 20 caption the extras are 8 and 28. A 50 wide outer has a client width of
  // 42, raised to a minimum of 100, so the outer width becomes 108.
  const int32_t width = fit(outer.right - outer.left - extraX, limits.minWidth, limits.maxWidth) + extraX;
  const int32_t height = fit(outer.bottom - outer.top - extraY, limits.minHeight, limits.maxHeight) + extraY;
  if (movesLeft) outer.left = outer.right - width;
  else outer.right = outer.left + width;
  if (movesTop) outer.top = outer.bottom - height;
  else outer.bottom = outer.top + height;
}

int32_t screenForFrame(const Rect32& frame, std::span<const Rect32> screens) {
  int32_t best = 0;
  int64_t bestArea = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const Rect32& s = screens[i];
    // The overlap is computed in 64 bits so the area product cannot overflow. A span of zero or
    // less means no overlap.
    const int64_t w = int64_t(frame.right < s.right ? frame.right : s.right) - (frame.left > s.left ? frame.left : s.left);
    const int64_t h = int64_t(frame.bottom < s.bottom ? frame.bottom : s.bottom) - (frame.top > s.top ? frame.top : s.top);
    // Strictly greater keeps the earlier screen on ties. With no overlap, or no screens, best
    // stays 0.
    if (w > 0 && h > 0 && w * h > bestArea) bestArea = w * h, best = int32_t(i);
  }
  return best;
}

}  // namespace zv
