// Host builds keep a picture's pixels in plain memory and have no device to
// draw into them with: a picture's Graphics is nil there.
#include <cstdlib>

#include "graphics/picture.h"

namespace zv {

PixelImage* newPixelImage(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* pixels = static_cast<uint32_t*>(std::malloc(size_t(width) * size_t(height) * sizeof(uint32_t)));
  if (!pixels) return nullptr;
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) pixels[i] = 0xFFFFFF;
  return new PixelImage{width, height, pixels, nullptr};
}

void freePixelImage(PixelImage* image) {
  if (!image) return;
  std::free(image->pixels);
  delete image;
}

void syncPixelImages() {}

std::unique_ptr<DrawingSurface> newImageSurface(PixelImage&) { return nullptr; }

}  // namespace zv
