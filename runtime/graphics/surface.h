// The drawing surface: what a port asks of the device it draws on.
//
// A port keeps the language's state (pen, colour, font, origin) and turns
// each drawing call into device coordinates; a surface only draws.  The
// Win32 surfaces draw with GDI into a device context; tests put a
// recording surface in their place, so the coordinate rules are checked
// without a window system.  Coordinates here are device coordinates and
// colours are colour references (0x00BBGGRR).
#pragma once
#include <cstdint>
#include <string>

#include "graphics/fonts.h"

namespace zv {

struct Point32 {
  int32_t x, y;
  bool operator==(const Point32&) const = default;
};

struct PortRect {
  int32_t left, top, right, bottom;
  bool operator==(const PortRect&) const = default;
};

// Style bits of a port's font.
constexpr int32_t kStyleBold = 0x01;
constexpr int32_t kStyleItalic = 0x02;
constexpr int32_t kStyleUnderline = 0x04;


struct FontMetrics {
  int32_t height, ascent;
};

// The system icons the icon services draw.
enum class SystemIcon { kStop, kNote, kCaution };

// A picture's pixels: width × height words 0x00RRGGBB, rows top first.  On
// Windows the words are the bits of a DIB section (native is its bitmap),
// so GDI drawing into the picture and pixel access share one store.
struct PixelImage {
  int32_t width = 0, height = 0;
  uint32_t* pixels = nullptr;
  void* native = nullptr;
};

// A picture of w × h white pixels, or null when w or h is not positive or
// no store can be had; freed with freePixelImage.
PixelImage* newPixelImage(int32_t width, int32_t height);
void freePixelImage(PixelImage* image);

// Finishes drawing the device still queues into pictures, before their
// pixels are read or written directly.
void syncPixelImages();

constexpr uint32_t kNoPixel = 0xFFFFFFFF;

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  // Connected segments through the points with a solid pen.  Like the
  // device's own lines, the last point is not drawn.
  virtual void polyline(const Point32* points, int32_t count, int32_t penWidth, uint32_t color) = 0;
  virtual void setPixel(int32_t x, int32_t y, uint32_t color) = 0;
  // kNoPixel outside the surface.
  virtual uint32_t pixel(int32_t x, int32_t y) = 0;
  virtual void fillRect(const PortRect& r, uint32_t color) = 0;
  // Filled with the stock white brush.
  virtual void clearRect(const PortRect& r) = 0;
  virtual void ellipse(const PortRect& r, int32_t penWidth, uint32_t color, bool fill) = 0;
  virtual void roundRect(const PortRect& r, int32_t ovalWidth, int32_t ovalHeight, int32_t penWidth, uint32_t color,
                         bool fill) = 0;
  virtual void polygon(const Point32* points, int32_t count, int32_t penWidth, uint32_t color, bool fill) = 0;
  virtual void selectFont(const FontDescription& font) = 0;
  virtual FontMetrics fontMetrics() = 0;
  virtual int32_t textWidth(const char* text, int32_t length) = 0;
  // Text from the rectangle's top-left corner, broken at word boundaries
  // within its width, with no prefix characters.
  virtual void drawText(const char* text, int32_t length, const PortRect& r, uint32_t color) = 0;
  // The part src of the image stretched into dst.
  virtual void drawImage(const PixelImage& image, const PortRect& dst, const PortRect& src) = 0;
  virtual void drawIcon(SystemIcon icon, int32_t x, int32_t y) = 0;
  virtual int32_t width() = 0;
  virtual int32_t height() = 0;
  // Printers: end this page and begin the next.
  virtual void nextPage() {}
  // The device context plug-ins may draw into now, or null.
  virtual void* deviceContext() { return nullptr; }
};

}  // namespace zv
