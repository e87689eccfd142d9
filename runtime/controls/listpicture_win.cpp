// Row pictures of lists, apart from the list's drawing: the picture layer
// and the shared fonts each name their own font description.
#include "controls/listpane_win.h"
#include "graphics/picture.h"

namespace zv {

void drawRowPicture(HDC dc, Object* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  const PixelImage* image = pictureImage(reinterpret_cast<PictureObject*>(picture));
  if (!image || !image->pixels) return;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), image->width, -image->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  StretchDIBits(dc, x, y, width, height, 0, 0, image->width, image->height, image->pixels, &bi, DIB_RGB_COLORS,
                SRCCOPY);
}

}  // namespace zv
