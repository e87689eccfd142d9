/*
 * Binds the Graphics class to the drawing code. newGraphics makes a Graphics object whose Port
 * owns the surface, and destroyGraphics deletes that port. Each extern "C" entry point looks up
 * the object's Port and forwards the call to it. A null object or a missing port is tolerated:
 * commands then do nothing, and getters return 0, false or a null string.
 */
#include "graphics/graphics.h"
#include "graphics/graphicsdc.h"

#include <utility>
#include <vector>

#include "graphics/picture.h"
#include "objects/builtins.h"
#include "values/array.h"

namespace zv {

// With no surface or no built-in class no object is made, and the unique_ptr destroys the surface
// on return; the same happens when createObject returns null.
GraphicsObject* newGraphics(std::unique_ptr<DrawingSurface> surface) {
  ClassRecord* c = builtinClass("Graphics");
  if (!surface || !c) return nullptr;
  auto* g = reinterpret_cast<GraphicsObject*>(createObject(c));
  if (g) g->port = new Port(std::move(surface));
  return g;
}

void destroyGraphics(Object* o, ClassRecord*) {
  auto* g = reinterpret_cast<GraphicsObject*>(o);
  // Clearing port makes later calls on this object find no port and do nothing.
  delete g->port;
  g->port = nullptr;
}

}  // namespace zv

using namespace zv;

namespace {

// The single null check that every entry point relies on.
Port* portOf(GraphicsObject* g) { return g ? g->port : nullptr; }

void drawPolygon(GraphicsObject* g, ArrayRecord* points, bool fill) {
  Port* p = portOf(g);
  if (!p || !points) return;
  // Elements from index 1 up to the upper bound are read as x, y pairs; index 0 is not read and an
  // unpaired last element is dropped. With an upper bound of 5 the points are (1,2) and (3,4).
  const int32_t last = RuntimeUBound(points);
  std::vector<int32_t> xy;
  for (int32_t i = 1; i + 1 <= last; i += 2) {
    xy.push_back(RuntimeDirectReadIntArray(points, i));
    xy.push_back(RuntimeDirectReadIntArray(points, i + 1));
  }
  // An array with fewer than two elements from index 1 gives a point count of 0.
  p->drawPolygon(xy.data(), int32_t(xy.size() / 2), fill);
}

}  // namespace

extern "C" void RuntimeGraphicsDrawLine(GraphicsObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (Port* p = portOf(g)) p->drawLine(x1, y1, x2, y2);
}
extern "C" void RuntimeGraphicsDrawRect(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Port* p = portOf(g)) p->drawRect(x, y, w, h);
}
extern "C" void RuntimeGraphicsFillRect(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Port* p = portOf(g)) p->fillRect(x, y, w, h);
}
extern "C" void RuntimeGraphicsClearRect(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Port* p = portOf(g)) p->clearRect(x, y, w, h);
}
extern "C" void RuntimeGraphicsDrawOval(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Draw and fill share drawOval; the last argument chooses fill, as it does for round rectangles.
  if (Port* p = portOf(g)) p->drawOval(x, y, w, h, false);
}
extern "C" void RuntimeGraphicsFillOval(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Port* p = portOf(g)) p->drawOval(x, y, w, h, true);
}
extern "C" void RuntimeGraphicsDrawRoundRect(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                             int32_t ovalWidth, int32_t ovalHeight) {
  if (Port* p = portOf(g)) p->drawRoundRect(x, y, w, h, ovalWidth, ovalHeight, false);
}
extern "C" void RuntimeGraphicsFillRoundRect(GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                             int32_t ovalWidth, int32_t ovalHeight) {
  if (Port* p = portOf(g)) p->drawRoundRect(x, y, w, h, ovalWidth, ovalHeight, true);
}
extern "C" void RuntimeGraphicsDrawString(GraphicsObject* g, STRING text, int32_t x, int32_t y, int32_t wrap) {
  if (Port* p = portOf(g)) p->drawString(stringCView(text), stringLength(text), x, y, wrap);
}
extern "C" int32_t RuntimeGraphicsStringWidth(GraphicsObject* g, STRING text) {
  Port* p = portOf(g);
  return p ? p->stringWidth(stringCView(text), stringLength(text)) : 0;
}
extern "C" int32_t RuntimeGraphicsTextHeight(GraphicsObject* g) {
  Port* p = portOf(g);
  return p ? p->textHeight() : 0;
}
extern "C" int32_t RuntimeGraphicsTextAscent(GraphicsObject* g) {
  Port* p = portOf(g);
  return p ? p->textAscent() : 0;
}
extern "C" void RuntimeGraphicsDrawPicture(GraphicsObject* g, PictureObject* picture, int32_t x, int32_t y, int32_t w,
                                           int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  Port* p = portOf(g);
  const PixelImage* image = pictureImage(picture);
  // Nothing is drawn when the picture yields no image.
  if (p && image) p->drawPicture(*image, x, y, w, h, sx, sy, sw, sh);
}
extern "C" void RuntimeGraphicsNextPage(GraphicsObject* g) {
  if (Port* p = portOf(g)) p->nextPage();
}
namespace zv {

// Returns the device context behind the port's surface. The origin is the port's origin less its
// offset, written only when a context is found: origin (10, 20) and offset (3, 5) give (7, 15).
void* graphicsDeviceContext(GraphicsObject* g, int32_t* originX, int32_t* originY) {
  Port* p = portOf(g);
  void* dc = p && p->surface() ? p->surface()->deviceContext() : nullptr;
  if (dc) *originX = p->origin.x - p->offset.x, *originY = p->origin.y - p->offset.y;
  return dc;
}

}  // namespace zv

// The same context as graphicsDeviceContext, without the origin.
extern "C" void* ZOVAGraphicsDC(GraphicsObject* g) {
  Port* p = portOf(g);
  return p && p->surface() ? p->surface()->deviceContext() : nullptr;
}
extern "C" void graphicsDrawPolygon(GraphicsObject* g, ArrayRecord* points) { drawPolygon(g, points, false); }
extern "C" void graphicsFillPolygon(GraphicsObject* g, ArrayRecord* points) { drawPolygon(g, points, true); }
extern "C" void graphicsDrawStopIcon(GraphicsObject* g, int32_t x, int32_t y) {
  if (Port* p = portOf(g)) p->drawIcon(SystemIcon::kStop, x, y);
}
extern "C" void graphicsDrawNoteIcon(GraphicsObject* g, int32_t x, int32_t y) {
  if (Port* p = portOf(g)) p->drawIcon(SystemIcon::kNote, x, y);
}
extern "C" void graphicsDrawCautionIcon(GraphicsObject* g, int32_t x, int32_t y) {
  if (Port* p = portOf(g)) p->drawIcon(SystemIcon::kCaution, x, y);
}
extern "C" int32_t graphicsPixelGetter(GraphicsObject* g, int32_t x, int32_t y) {
  Port* p = portOf(g);
  // The colour from the surface is returned as an int32_t; without a port it is 0.
  return p ? p->pixel(x, y) : 0;
}
// Pixel(x, y) = color: an indexed setter, so the value comes first.
extern "C" void graphicsPixelSetter(int32_t color, GraphicsObject* g, int32_t x, int32_t y) {
  if (Port* p = portOf(g)) p->setPixel(x, y, color);
}

// The unnamed int32_t of each property getter and setter is not read.
extern "C" int32_t graphicsWidthGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p ? p->width() : 0;
}
extern "C" int32_t graphicsHeightGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p ? p->height() : 0;
}
extern "C" STRING graphicsTextFontGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p ? stringFromText(p->textFont().c_str()) : nullptr;
}
extern "C" void graphicsTextFontSetter(GraphicsObject* g, int32_t, STRING face) {
  if (Port* p = portOf(g)) p->setTextFont(stringCView(face));
}
extern "C" int32_t graphicsTextSizeGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p ? p->textSize() : 0;
}
extern "C" void graphicsTextSizeSetter(GraphicsObject* g, int32_t, int32_t size) {
  if (Port* p = portOf(g)) p->setTextSize(size);
}
// Copies and the page range are kept on the Graphics object itself, so they stay readable after
// the port is gone.
extern "C" int32_t graphicsCopiesGetter(GraphicsObject* g, int32_t) { return g ? g->copies : 0; }
extern "C" int32_t graphicsFirstPageGetter(GraphicsObject* g, int32_t) { return g ? g->firstPage : 0; }
extern "C" int32_t graphicsLastPageGetter(GraphicsObject* g, int32_t) { return g ? g->lastPage : 0; }
extern "C" int32_t graphicsForeColorGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p ? p->foreColor() : 0;
}
extern "C" void graphicsForeColorSetter(GraphicsObject* g, int32_t, int32_t color) {
  if (Port* p = portOf(g)) p->setForeColor(color);
}
extern "C" uint8_t graphicsBoldGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p && p->hasStyle(kStyleBold);
}
extern "C" void graphicsBoldSetter(GraphicsObject* g, int32_t, uint8_t on) {
  if (Port* p = portOf(g)) p->setStyle(kStyleBold, on);
}
extern "C" uint8_t graphicsItalicGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p && p->hasStyle(kStyleItalic);
}
extern "C" void graphicsItalicSetter(GraphicsObject* g, int32_t, uint8_t on) {
  if (Port* p = portOf(g)) p->setStyle(kStyleItalic, on);
}
extern "C" uint8_t graphicsUnderlineGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p && p->hasStyle(kStyleUnderline);
}
extern "C" void graphicsUnderlineSetter(GraphicsObject* g, int32_t, uint8_t on) {
  if (Port* p = portOf(g)) p->setStyle(kStyleUnderline, on);
}
extern "C" int32_t graphicsPenWidthGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  // Pen width and height are plain Port fields, stored and returned as given.
  return p ? p->penWidth : 0;
}
extern "C" void graphicsPenWidthSetter(GraphicsObject* g, int32_t, int32_t width) {
  if (Port* p = portOf(g)) p->penWidth = width;
}
extern "C" int32_t graphicsPenHeightGetter(GraphicsObject* g, int32_t) {
  Port* p = portOf(g);
  return p ? p->penHeight : 0;
}
extern "C" void graphicsPenHeightSetter(GraphicsObject* g, int32_t, int32_t height) {
  if (Port* p = portOf(g)) p->penHeight = height;
}
