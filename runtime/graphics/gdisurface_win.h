// Drawing surfaces over GDI device contexts.
//
// A surface keeps the pen and font it made and selects them into the
// device context it draws on; it deselects them (selecting back what the
// context had) before deleting them, so no GDI object stays selected or
// leaks.  Lines of width 1 and every fill use the context's own pen and
// brush colours (DC_PEN, DC_BRUSH) and make no object at all.
#pragma once
#include <windows.h>

#include "graphics/surface.h"

namespace zv {

class GdiSurface : public DrawingSurface {
 public:
  ~GdiSurface() override;

  void polyline(const Point32* points, int32_t count, int32_t penWidth, uint32_t color) override;
  void setPixel(int32_t x, int32_t y, uint32_t color) override;
  uint32_t pixel(int32_t x, int32_t y) override;
  void fillRect(const PortRect& r, uint32_t color) override;
  void clearRect(const PortRect& r) override;
  void ellipse(const PortRect& r, int32_t penWidth, uint32_t color, bool fill) override;
  void roundRect(const PortRect& r, int32_t ovalWidth, int32_t ovalHeight, int32_t penWidth, uint32_t color,
                 bool fill) override;
  void polygon(const Point32* points, int32_t count, int32_t penWidth, uint32_t color, bool fill) override;
  void selectFont(const FontDescription& font) override;
  FontMetrics fontMetrics() override;
  int32_t textWidth(const char* text, int32_t length) override;
  void drawText(const char* text, int32_t length, const PortRect& r, uint32_t color) override;
  void drawImage(const PixelImage& image, const PortRect& dst, const PortRect& src) override;
  void drawIcon(SystemIcon icon, int32_t x, int32_t y) override;

 protected:
  // keepSelected: the context outlives each call (a memory or printer
  // context), so what is selected stays selected until the surface goes.
  explicit GdiSurface(bool keepSelected) : keepSelected_(keepSelected) {}
  // The context to draw on now, or null when its device is gone.
  virtual HDC begin() = 0;
  virtual void end(HDC) {}
  // Selects back what the context had before this surface selected into it.
  void restoreSelection(HDC dc);

 private:
  class Scope;
  void usePen(HDC dc, int32_t width, uint32_t color);
  void useBrush(HDC dc, bool fill, uint32_t color);
  void useFont(HDC dc);

  bool keepSelected_;
  HPEN pen_ = nullptr;
  int32_t penWidth_ = 0;
  uint32_t penColor_ = 0;
  HFONT font_ = nullptr;
  bool fontChosen_ = false;
  HDC selectedIn_ = nullptr;
  HGDIOBJ originalPen_ = nullptr, originalBrush_ = nullptr, originalFont_ = nullptr;
};

// A surface on a context that the caller keeps alive for the surface's
// lifetime: a memory bitmap, a printer.
class DcSurface : public GdiSurface {
 public:
  DcSurface(HDC dc, int32_t width, int32_t height) : GdiSurface(true), dc_(dc), width_(width), height_(height) {}
  ~DcSurface() override { restoreSelection(dc_); }
  int32_t width() override { return width_; }
  int32_t height() override { return height_; }
  void* deviceContext() override { return dc_; }

 protected:
  HDC begin() override { return dc_; }
  HDC dc_;
  int32_t width_, height_;
};

}  // namespace zv
