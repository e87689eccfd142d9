// A drawing surface that records what it is asked to draw, one line of text
// a call, for tests of the coordinate rules without a window system.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace zv {

// Stands in for a device by appending one text line to the log per call; it draws nothing and
// gives fixed answers: a 640 × 480 surface, font height 16 and ascent 12, 7 units per character,
// and `stored` for every pixel read.
class RecordingSurface : public DrawingSurface {
 public:
  explicit RecordingSurface(std::vector<std::string>* log) : log_(log) {}
  // Logs "gone" so a test can see when the owner released the surface.
  ~RecordingSurface() override { add("gone"); }

  // Example: two points (0,0) and (10,5), pen 1, colour 0xFF are logged as "line w1 0000FF 0,0
  // 10,5".
  void polyline(const Point32* p, int32_t n, int32_t w, uint32_t c) override {
    std::string s = "line w" + std::to_string(w) + " " + hex(c);
    for (int32_t i = 0; i < n; ++i) s += " " + std::to_string(p[i].x) + "," + std::to_string(p[i].y);
    add(s);
  }
  void setPixel(int32_t x, int32_t y, uint32_t c) override { add("pixel " + xy(x, y) + " " + hex(c)); }
  uint32_t pixel(int32_t x, int32_t y) override {
    add("get " + xy(x, y));
    return stored;
  }
  void fillRect(const PortRect& r, uint32_t c) override { add("fill " + box(r) + " " + hex(c)); }
  void clearRect(const PortRect& r) override { add("clear " + box(r)); }
  void ellipse(const PortRect& r, int32_t w, uint32_t c, bool f) override {
    add(std::string(f ? "fillOval " : "oval ") + box(r) + " w" + std::to_string(w) + " " + hex(c));
  }
  // Only the rectangle and oval size are logged; pen width and colour are not.
  void roundRect(const PortRect& r, int32_t ow, int32_t oh, int32_t, uint32_t, bool f) override {
    add(std::string(f ? "fillRound " : "round ") + box(r) + " " + xy(ow, oh));
  }
  // Only the points are logged; pen width and colour are not.
  void polygon(const Point32* p, int32_t n, int32_t, uint32_t, bool f) override {
    std::string s = f ? "fillPolygon" : "polygon";
    for (int32_t i = 0; i < n; ++i) s += " " + xy(p[i].x, p[i].y);
    add(s);
  }
  void selectFont(const FontDescription& f) override {
    // The logged style combines the port's style bits; bold with underline gives 5.
    const int32_t style = (f.bold ? kStyleBold : 0) | (f.italic ? kStyleItalic : 0) | (f.underline ? kStyleUnderline : 0);
    add("font '" + f.face + "' " + std::to_string(f.size) + " " + std::to_string(style));
  }
  FontMetrics fontMetrics() override { return {16, 12}; }
  // Example: "abc" measures 21 units.
  int32_t textWidth(const char*, int32_t n) override { return 7 * n; }
  void drawText(const char* t, int32_t n, const PortRect& r, uint32_t c) override {
    add("text '" + std::string(t, size_t(n)) + "' " + box(r) + " " + hex(c));
  }
  void drawImage(const PixelImage& image, const PortRect& d, const PortRect& s) override {
    add("image " + xy(image.width, image.height) + " " + box(d) + " from " + box(s));
  }
  void drawIcon(SystemIcon i, int32_t x, int32_t y) override {
    add("icon " + std::to_string(int(i)) + " " + xy(x, y));
  }
  int32_t width() override { return 640; }
  int32_t height() override { return 480; }
  void nextPage() override { add("page"); }

  // What every pixel read returns; tests set it.
  uint32_t stored = 0;

 private:
  static std::string xy(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
  static std::string box(const PortRect& r) { return xy(r.left, r.top) + "-" + xy(r.right, r.bottom); }
  // At least six uppercase hex digits, zero-padded: 0x1234 gives "001234".
  static std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", unsigned(c));
    return b;
  }
  void add(std::string s) {
    // With no log, calls are silently dropped.
    if (log_) log_->push_back(std::move(s));
  }
  std::vector<std::string>* log_;
};

}  // namespace zv
