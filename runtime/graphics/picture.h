// Picture objects: a picture's pixels, its Transparent flag and Mask, the
// cached Graphics that draws into it, and RGBSurface pixel access.
//
// A Picture owns its pixel store and holds one reference on its cached
// Graphics and its Mask.  When the picture goes, the cached Graphics is cut
// from the store first, so one kept by the image draws nothing afterwards.
// Pixel access checks its bounds: outside the picture a read gives 0 and a
// write does nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/graphics.h"
#include "graphics/surface.h"
#include "objects/object.h"

namespace zv {

// What plug-ins see of a picture's pixels while they hold it locked: 32
// bits a pixel, 0x00RRGGBB, rows top first and rowBytes apart.
struct PictureDescription {
  int32_t width, height, depth, rowBytes;
  uint32_t* pixels;
};

struct PictureData;

struct PictureObject {
  Object header;
  PictureData* data;
  GraphicsObject* graphics;  // cached; made on first request
  Object* mask;              // a Picture, or nil
  uint8_t transparent;
  uint8_t reserved[3];
};
static_assert(sizeof(void*) != 4 || sizeof(PictureObject) == 40, "the Picture instance size");

struct RGBSurfaceObject {
  Object header;
  PictureObject* picture;  // held
  int32_t reserved[5];
};
static_assert(sizeof(void*) != 4 || sizeof(RGBSurfaceObject) == 48, "the RGBSurface instance size");

void destroyPicture(Object* o, ClassRecord*);
void destroyRGBSurface(Object* o, ClassRecord*);

// A picture of width × height white pixels (one reference for the caller);
// a picture with no pixels when either is not positive.  Null only when the
// Picture class is missing.
PictureObject* newPictureObject(int32_t width, int32_t height);
// A picture of the data in any format read here (a packed DIB, a .bmp
// file, and where the system decodes them PNG, JPEG and GIF); data in no
// format read gives a picture with no pixels.
PictureObject* pictureFromData(const uint8_t* data, size_t size);
// The pixels, or null for nil or an empty picture.
PixelImage* pictureImage(PictureObject* p);

// A surface drawing into the image, or null where there is no device.
std::unique_ptr<DrawingSurface> newImageSurface(PixelImage& image);

}  // namespace zv

extern "C" {
zv::PictureObject* newPicture(int32_t width, int32_t height, int32_t depth);
int32_t pictureWidthGetter(zv::PictureObject* p, int32_t);
int32_t pictureHeightGetter(zv::PictureObject* p, int32_t);
zv::GraphicsObject* pictureGraphicsGetter(zv::PictureObject* p, int32_t);
zv::GraphicsObject* pluginPictureGraphicsGetter(zv::PictureObject* p);
uint8_t pictureTransparentGetter(zv::PictureObject* p, int32_t);
void pictureTransparentSetter(zv::PictureObject* p, int32_t, uint8_t on);
int32_t pictureImageCountGetter(zv::PictureObject* p, int32_t);
zv::PictureObject* pictureIndexedImage(zv::PictureObject* p, int32_t index);
zv::PictureObject* pictureMaskGetter(zv::PictureObject* p, int32_t);
zv::RGBSurfaceObject* pictureRGBSurfaceGetter(zv::PictureObject* p, int32_t);
int32_t rgbSurfaceGetPixel(zv::RGBSurfaceObject* s, int32_t x, int32_t y);
void rgbSurfaceSetPixel(zv::RGBSurfaceObject* s, int32_t x, int32_t y, int32_t color);
zv::PictureDescription* lockPictureDescription(zv::PictureObject* p);
void unlockPictureDescription(zv::PictureObject* p);
zv::PictureObject* ZOVABuildPictureFromDIB(const void* dib);
zv::PictureObject* ZOVABuildPictureFromPictureDescription(const zv::PictureDescription* d);
void ZOVAPictureClearCache(zv::PictureObject* p);
void drawPicturePrimitive(zv::GraphicsObject* g, zv::PictureObject* p, int32_t x, int32_t y);
}
