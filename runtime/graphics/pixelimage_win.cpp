// A picture's pixels are the bits of a top-down 32-bit DIB section, so that
// GDI draws into them through a memory context and RGBSurface reads them
// in place.
#include <windows.h>

#include "graphics/gdisurface_win.h"
#include "graphics/picture.h"

namespace zv {
namespace {

// A memory context with the picture's bitmap selected for as long as the
// surface lives; the bitmap goes back out before the context is deleted.
class ImageSurface : public DcSurface {
 public:
  ImageSurface(HDC dc, PixelImage& image)
      : DcSurface(dc, image.width, image.height), previous_(SelectObject(dc, image.native)) {
    SetTextAlign(dc, TA_BASELINE);
  }
  ~ImageSurface() override {
    restoreSelection(dc_);
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }

 private:
  HGDIOBJ previous_;
};

}  // namespace

PixelImage* newPixelImage(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return nullptr;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) pixels[i] = 0xFFFFFF;
  return new PixelImage{width, height, pixels, bitmap};
}

void freePixelImage(PixelImage* image) {
  if (!image) return;
  DeleteObject(static_cast<HBITMAP>(image->native));
  delete image;
}

void syncPixelImages() { GdiFlush(); }

std::unique_ptr<DrawingSurface> newImageSurface(PixelImage& image) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  return std::make_unique<ImageSurface>(dc, image);
}

}  // namespace zv
