/*
 * Port turns Graphics drawing calls into DrawingSurface calls. Each method first checks surface_,
 * so after detach() drawing does nothing and queries answer 0. Coordinates pass through at() to
 * get origin and offset applied, and colours go through ref(), which converts the current fore
 * colour. Text calls reach the surface through textSurface(), which selects a font only when face,
 * size or style changed since the last selection, or after a new page.
 */
#include "graphics/port.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace zv {

Port::Port(std::unique_ptr<DrawingSurface> surface) : surface_(std::move(surface)) {}

void Port::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!surface_) return;
  // Swapping puts the right-hand end last, so drawLine(10,10,0,0) draws 0,0 to 10,10 and then sets
  // the pixel at 10,10.
  if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
  // The device leaves a line's last point out; setting it here makes a line
  // the same pixels whichever end it was given from.
  for (int32_t i = 0; i < penHeight; ++i) {
    // Copy i is moved down by i pixels, so pen height 3 gives three lines one pixel apart. A pen
    // height of zero or less draws nothing.
    const Point32 segment[] = {at(x1, y1 + i), at(x2, y2 + i)};
    surface_->polyline(segment, 2, penWidth, ref());
    surface_->setPixel(segment[1].x, segment[1].y, ref());
  }
}

void Port::drawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!surface_) return;
  // The fifth point repeats the first so the outline closes. Drawn with corners 0,0 and 10,10,
  // drawRect(0,0,10,10) covers w+1 columns.
  const Point32 outline[] = {at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h), at(x, y)};
  surface_->polyline(outline, 5, penWidth, ref());
}

void Port::fillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!surface_) return;
  // The surface takes corners, not sizes: fillRect(2,3,4,5) becomes 2,3 to 6,8.
  const Point32 a = at(x, y), b = at(x + w, y + h);
  surface_->fillRect({a.x, a.y, b.x, b.y}, ref());
}

void Port::clearRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!surface_) return;
  const Point32 a = at(x, y), b = at(x + w, y + h);
  surface_->clearRect({a.x, a.y, b.x, b.y});
}

void Port::drawOval(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) {
  if (!surface_) return;
  const Point32 a = at(x, y), b = at(x + w, y + h);
  surface_->ellipse({a.x, a.y, b.x, b.y}, penWidth, ref(), fill);
}

void Port::drawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalWidth, int32_t ovalHeight,
                         bool fill) {
  if (!surface_) return;
  const Point32 a = at(x, y), b = at(x + w, y + h);
  surface_->roundRect({a.x, a.y, b.x, b.y}, ovalWidth, ovalHeight, penWidth, ref(), fill);
}

void Port::drawPolygon(const int32_t* xy, int32_t count, bool fill) {
  // Fewer than two points draws nothing. Otherwise xy must hold 2*count values.
  if (!surface_ || count < 2) return;
  std::vector<Point32> points;
  points.reserve(size_t(count) + 1);
  for (int32_t i = 0; i < count; ++i) points.push_back(at(xy[2 * i], xy[2 * i + 1]));
  surface_->polygon(points.data(), count, penWidth, ref(), fill);
}

void Port::setTextFont(std::string face) {
  face_ = std::move(face);
  fontCurrent_ = false;
}

void Port::setTextSize(int32_t size) {
  textSize_ = size;
  fontCurrent_ = false;
}

// Any call marks the font stale, even one that leaves the bits as they were.
void Port::setStyle(int32_t bit, bool on) {
  style_ = on ? style_ | bit : style_ & ~bit;
  fontCurrent_ = false;
}

DrawingSurface* Port::textSurface() {
  if (surface_ && !fontCurrent_) {
    FontDescription font;
    font.face = face_;
    // FontDescription holds an int16_t size, so a text size of 40000 is selected as 32767.
    font.size = int16_t(std::clamp<int32_t>(textSize_, INT16_MIN, INT16_MAX));
    font.bold = style_ & kStyleBold;
    font.italic = style_ & kStyleItalic;
    font.underline = style_ & kStyleUnderline;
    surface_->selectFont(font);
    fontCurrent_ = true;
  }
  return surface_.get();
}

void Port::drawString(const char* text, int32_t length, int32_t x, int32_t y, int32_t wrap) {
  if (!text || length <= 0 || !surface_) return;
  // Checked after the empty-text test, so empty text on a closed port is neither reported nor
  // drawn.
  if (!mayDraw) {
    failedAssertion(kTextOnClosedPort);
    return;
  }
  DrawingSurface* s = textSurface();
  // The surface draws text from the top of its box, so y is raised by the ascent. With an ascent
  // of 12, y 20 gives a top of 8.
  const Point32 a = at(x, y - s->fontMetrics().ascent);
  // Without wrap the right edge is 30000. The bottom is always 32767, so the text is never clipped
  // vertically.
  const PortRect box{a.x, a.y, wrap > 0 ? a.x + wrap : 30000, 32767};
  s->drawText(text, length, box, ref());
}

int32_t Port::stringWidth(const char* text, int32_t length) {
  if (!text || length <= 0 || !surface_) return 0;
  return textSurface()->textWidth(text, length);
}

// Asking for the height or the ascent can select the font first, so the metrics match the current
// state.
int32_t Port::textHeight() { return surface_ ? textSurface()->fontMetrics().height : 0; }
int32_t Port::textAscent() { return surface_ ? textSurface()->fontMetrics().ascent : 0; }

void Port::drawPicture(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh) {
  if (!surface_ || !image.pixels) return;
  // Source sizes are filled in after w and h, so a natural sw takes the already resolved width. On
  // a 30×20 image, (natural, 10, sw 15, natural) draws source 0,0 to 15,10 into 30×10.
  if (w == kNaturalSize) w = image.width;
  if (h == kNaturalSize) h = image.height;
  if (sw == kNaturalSize) sw = w;
  if (sh == kNaturalSize) sh = h;
  const Point32 a = at(x, y), b = at(x + w, y + h);
  // The source rectangle is in image pixels and skips at().
  surface_->drawImage(image, {a.x, a.y, b.x, b.y}, {sx, sy, sx + sw, sy + sh});
}

void Port::drawIcon(SystemIcon icon, int32_t x, int32_t y) {
  if (!surface_) return;
  const Point32 a = at(x, y);
  surface_->drawIcon(icon, a.x, a.y);
}

int32_t Port::pixel(int32_t x, int32_t y) {
  if (!surface_) return 0;
  const Point32 a = at(x, y);
  const uint32_t p = surface_->pixel(a.x, a.y);
  // kNoPixel, where nothing can be read, answers 0. Any other value is converted from a colour ref
  // back to a colour.
  return p == kNoPixel ? 0 : colorFromColorRef(p);
}

void Port::setPixel(int32_t x, int32_t y, int32_t color) {
  if (!surface_) return;
  const Point32 a = at(x, y);
  // Uses its own colour argument, not the fore colour.
  surface_->setPixel(a.x, a.y, colorRefFromColor(color));
}

int32_t Port::width() { return surface_ ? surface_->width() : 0; }
int32_t Port::height() { return surface_ ? surface_->height() : 0; }

void Port::nextPage() {
  if (!surface_) return;
  surface_->nextPage();
  // A new page starts with the device's own font.
  fontCurrent_ = false;
}

}  // namespace zv
