// The drawing port: one per drawing surface (a window pane, a canvas, a
// picture, a printer page).  It keeps the pen, colour, font and origin
// state of the Graphics objects that draw through it and applies the
// coordinate rules: every coordinate gets the origin added and the offset
// subtracted before it reaches the surface.
//
// A port owns its surface.  When the surface's device goes away (its pane
// closes, its picture is freed) the owner detaches the surface, and every
// drawing call afterwards does nothing: a Graphics kept by the image may
// outlive what it drew on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/assertion.h"
#include "graphics/color.h"
#include "graphics/surface.h"

namespace zv {

// Text drawn on a port that may not draw.
constexpr AssertionSite kTextOnClosedPort = internalCheck("Graphics", 1319);

// The value of a DrawPicture size that means "the natural one".
constexpr int32_t kNaturalSize = -10000;

class Port {
 public:
  explicit Port(std::unique_ptr<DrawingSurface> surface);

  void detach() { surface_.reset(); }
  DrawingSurface* surface() const { return surface_.get(); }

  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void drawRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void fillRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void clearRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void drawOval(int32_t x, int32_t y, int32_t w, int32_t h, bool fill);
  void drawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalWidth, int32_t ovalHeight, bool fill);
  // xy holds count points as x, y pairs.
  void drawPolygon(const int32_t* xy, int32_t count, bool fill);
  // Text with its baseline at y; wrap 0 (or less) never wraps.
  void drawString(const char* text, int32_t length, int32_t x, int32_t y, int32_t wrap);
  int32_t stringWidth(const char* text, int32_t length);
  int32_t textHeight();
  int32_t textAscent();
  // kNaturalSize in w or h is the image's own size; in sw or sh, w or h.
  void drawPicture(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh);
  void drawIcon(SystemIcon icon, int32_t x, int32_t y);
  int32_t pixel(int32_t x, int32_t y);
  void setPixel(int32_t x, int32_t y, int32_t color);
  int32_t width();
  int32_t height();
  void nextPage();

  int32_t foreColor() const { return colorFromRecord(fore_); }
  void setForeColor(int32_t color) { fore_ = colorRecord(color); }
  const std::string& textFont() const { return face_; }
  void setTextFont(std::string face);
  int32_t textSize() const { return textSize_; }
  void setTextSize(int32_t size);
  bool hasStyle(int32_t bit) const { return style_ & bit; }
  void setStyle(int32_t bit, bool on);

  int32_t penWidth = 1, penHeight = 1;
  bool mayDraw = true;
  Point32 origin{0, 0};  // added to every coordinate
  Point32 offset{0, 0};  // subtracted from every coordinate

 private:
  Point32 at(int32_t x, int32_t y) const { return {x + origin.x - offset.x, y + origin.y - offset.y}; }
  uint32_t ref() const { return colorRefFromColor(foreColor()); }
  // Selects the font the state describes when it changed since.
  DrawingSurface* textSurface();

  std::unique_ptr<DrawingSurface> surface_;
  std::string face_;
  int32_t textSize_ = 0, style_ = 0;
  ColorRecord fore_{0, 0, 0};
  bool fontCurrent_ = false;
};

}  // namespace zv
