/*
 * Implements Picture and RGBSurface objects over a PictureData that holds a 32-bit PixelImage, a
 * plug-in description and a lock count. Pictures are made blank by size, decoded from file data by
 * format, or copied from a plug-in's DIB or pixel description; a failed decode gives an empty
 * picture rather than nil. A picture creates its Graphics on first request and caches it, keeping
 * one reference for itself and adding one for each caller; when the picture goes, or a plug-in
 * clears the cache, the Graphics' port is detached first so any Graphics still held elsewhere
 * draws nothing. Each RGBSurface holds a reference to its picture and reaches the pixels through
 * pixelAt, which checks bounds and calls syncPixelImages before any direct access.
 */
#include "graphics/picture.h"

#include <cstring>

#include "graphics/dib.h"
#include "graphics/systemimage.h"
#include "objects/builtins.h"

namespace zv {

// image stays null when the picture was made with a non-positive or too large size; locks counts
// outstanding lockPictureDescription calls.
struct PictureData {
  PixelImage* image = nullptr;
  PictureDescription description{};
  int32_t locks = 0;
};

namespace {

// The port is detached before the reference is given back, so a caller still holding this Graphics
// finds nothing to draw on, and the field is cleared first so the picture never points at a freed
// Graphics.
void dropGraphics(PictureObject* p) {
  if (!p->graphics) return;
  p->graphics->port->detach();
  GraphicsObject* g = p->graphics;
  p->graphics = nullptr;
  unlockObject(&g->header);
}

// Null for a nil picture, a picture without data, or one whose size gave no image.
PixelImage* imageOf(const PictureObject* p) { return p && p->data ? p->data->image : nullptr; }

PictureObject* pictureOf(const DecodedImage& decoded) {
  PictureObject* p = newPictureObject(decoded.width, decoded.height);
  // When the size gave no image, nothing is copied and the picture stays empty.
  if (PixelImage* image = imageOf(p))
    std::memcpy(image->pixels, decoded.pixels.data(), decoded.pixels.size() * sizeof(uint32_t));
  return p;
}

// Out-of-range points give null, so surface reads return 0 and writes do nothing; inside, pixels
// are row-major, so (2,1) in a width-3 image is index 5.
uint32_t* pixelAt(PictureObject* p, int32_t x, int32_t y) {
  PixelImage* image = imageOf(p);
  if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return nullptr;
  syncPixelImages();
  return &image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
}

}  // namespace

void destroyPicture(Object* o, ClassRecord*) {
  // The Graphics is dropped before the pixels are freed so its surface never outlives the memory
  // it draws into.
  auto* p = reinterpret_cast<PictureObject*>(o);
  dropGraphics(p);
  if (p->mask) unlockObject(p->mask), p->mask = nullptr;
  if (p->data) {
    freePixelImage(p->data->image);
    delete p->data;
    p->data = nullptr;
  }
}

void destroyRGBSurface(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<RGBSurfaceObject*>(o);
  // Gives back the reference pictureRGBSurfaceGetter took on the picture.
  if (s->picture) unlockObject(&s->picture->header), s->picture = nullptr;
}

PictureObject* newPictureObject(int32_t width, int32_t height) {
  ClassRecord* c = builtinClass("Picture");
  if (!c) return nullptr;
  auto* p = reinterpret_cast<PictureObject*>(createObject(c));
  if (!p) return nullptr;
  p->data = new PictureData;
  // The product is taken in 64 bits so sizes such as 100000 × 100000 cannot wrap before the
  // kMaxPicturePixels check.
  if (width > 0 && height > 0 && int64_t(width) * height <= kMaxPicturePixels)
    p->data->image = newPixelImage(width, height);
  return p;
}

PictureObject* pictureFromData(const uint8_t* data, size_t size) {
  DecodedImage decoded;
  bool read = false;
  switch (pictureFormat(data, size)) {
    case PictureFormat::kDib: read = readDib(data, size, decoded); break;
    case PictureFormat::kBmp: read = readBmpFile(data, size, decoded); break;
    case PictureFormat::kPng:
    case PictureFormat::kJpeg:
    case PictureFormat::kGif: read = decodeSystemImage(data, size, decoded); break;
    default: break;
  }
  // An unknown format or a failed read still returns a picture, with no image and zero size.
  return read ? pictureOf(decoded) : newPictureObject(0, 0);
}

PixelImage* pictureImage(PictureObject* p) { return imageOf(p); }

}  // namespace zv

using namespace zv;

extern "C" PictureObject* newPicture(int32_t width, int32_t height, int32_t) {
  return newPictureObject(width, height);
}
extern "C" int32_t pictureWidthGetter(PictureObject* p, int32_t) {
  const PixelImage* image = imageOf(p);
  return image ? image->width : 0;
}
extern "C" int32_t pictureHeightGetter(PictureObject* p, int32_t) {
  const PixelImage* image = imageOf(p);
  return image ? image->height : 0;
}
// Each call returns the cached Graphics with one new reference that the caller must release; the
// picture's own reference lasts until dropGraphics.
extern "C" GraphicsObject* pictureGraphicsGetter(PictureObject* p, int32_t) {
  PixelImage* image = imageOf(p);
  if (!image) return nullptr;
  if (!p->graphics) p->graphics = newGraphics(newImageSurface(*image));
  if (!p->graphics) return nullptr;
  lockObject(&p->graphics->header);
  return p->graphics;
}
extern "C" GraphicsObject* pluginPictureGraphicsGetter(PictureObject* p) { return pictureGraphicsGetter(p, 0); }
extern "C" uint8_t pictureTransparentGetter(PictureObject* p, int32_t) { return p ? p->transparent : 0; }
extern "C" void pictureTransparentSetter(PictureObject* p, int32_t, uint8_t on) {
  if (p) p->transparent = on ? 1 : 0;
}
extern "C" int32_t pictureImageCountGetter(PictureObject* p, int32_t) { return imageOf(p) ? 1 : 0; }
// Returns the picture itself with one added reference.
extern "C" PictureObject* pictureIndexedImage(PictureObject* p, int32_t index) {
  // A picture read here holds one image: index 0 is the picture itself.
  if (!imageOf(p) || index != 0) return nullptr;
  lockObject(&p->header);
  return p;
}
extern "C" PictureObject* pictureMaskGetter(PictureObject* p, int32_t) {
  if (!p || !p->mask) return nullptr;
  lockObject(p->mask);
  return reinterpret_cast<PictureObject*>(p->mask);
}
// Every call makes a new surface object, each taking its own reference on the picture.
extern "C" RGBSurfaceObject* pictureRGBSurfaceGetter(PictureObject* p, int32_t) {
  ClassRecord* c = builtinClass("RGBSurface");
  if (!imageOf(p) || !c) return nullptr;
  auto* s = reinterpret_cast<RGBSurfaceObject*>(createObject(c));
  if (!s) return nullptr;
  lockObject(&p->header);
  s->picture = p;
  return s;
}
extern "C" int32_t rgbSurfaceGetPixel(RGBSurfaceObject* s, int32_t x, int32_t y) {
  if (!s) return 0;
  const uint32_t* at = pixelAt(s->picture, x, y);
  // Only the low 24 bits are returned, so a pixel's top byte never appears in a colour.
  return at ? int32_t(*at & 0xFFFFFF) : 0;
}
extern "C" void rgbSurfaceSetPixel(RGBSurfaceObject* s, int32_t x, int32_t y, int32_t color) {
  if (!s) return;
  if (uint32_t* at = pixelAt(s->picture, x, y)) *at = uint32_t(color) & 0xFFFFFF;
}
// The description points straight at the image pixels with rowBytes = width × 4, for example 12
// for width 3; each call adds one lock and one object reference, and every call rewrites the same
// description.
extern "C" PictureDescription* lockPictureDescription(PictureObject* p) {
  PixelImage* image = imageOf(p);
  if (!image) return nullptr;
  syncPixelImages();
  p->data->description = {image->width, image->height, 32, image->width * 4, image->pixels};
  ++p->data->locks;
  lockObject(&p->header);
  return &p->data->description;
}
extern "C" void unlockPictureDescription(PictureObject* p) {
  // Only a lock taken by lockPictureDescription is given back, so an
  // unbalanced unlock cannot free the picture under its owner.
  if (!p || !p->data || p->data->locks <= 0) return;
  --p->data->locks;
  unlockObject(&p->header);
}
extern "C" PictureObject* ZOVABuildPictureFromDIB(const void* dib) {
  const auto* bytes = static_cast<const uint8_t*>(dib);
  const size_t size = packedDibSize(bytes);
  // A size of 0 means the DIB could not be measured, and nil comes back.
  if (!size) return nullptr;
  DecodedImage decoded;
  if (!readDib(bytes, size, decoded)) return nullptr;
  return pictureOf(decoded);
}
extern "C" PictureObject* ZOVABuildPictureFromPictureDescription(const PictureDescription* d) {
  // Only 32-bit descriptions whose rows hold at least width × 4 bytes are accepted.
  if (!d || !d->pixels || d->width <= 0 || d->height <= 0 || d->depth != 32 || d->rowBytes < d->width * 4)
    return nullptr;
  PictureObject* p = newPictureObject(d->width, d->height);
  PixelImage* image = imageOf(p);
  if (!image) return p;
  // Copied row by row because source rows may be padded: width 3 with rowBytes 16 skips 4 bytes at
  // the end of each row.
  for (int32_t y = 0; y < d->height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(d->pixels) + size_t(y) * size_t(d->rowBytes));
    for (int32_t x = 0; x < d->width; ++x) image->pixels[size_t(y) * size_t(d->width) + x] = row[x] & 0xFFFFFF;
  }
  return p;
}
extern "C" void ZOVAPictureClearCache(PictureObject* p) {
  // A plug-in that wrote the pixels directly lets go of the cached drawing
  // state, so the next Graphics starts from what it wrote.
  if (p) dropGraphics(p);
}
// Draws the whole picture at its natural size with its top-left corner at (x, y).
extern "C" void drawPicturePrimitive(GraphicsObject* g, PictureObject* p, int32_t x, int32_t y) {
  RuntimeGraphicsDrawPicture(g, p, x, y, kNaturalSize, kNaturalSize, 0, 0, kNaturalSize, kNaturalSize);
}
