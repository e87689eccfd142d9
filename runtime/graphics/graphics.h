// Graphics objects: the language's thin object over a drawing port, and the
// drawing services and property accessors that images call on it.
//
// A Graphics owns its port; releasing the last reference frees the port and
// its surface (for a printer, ending the document).  Services given a nil
// Graphics, picture or text do nothing.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/port.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct ArrayRecord;
struct PictureObject;

struct GraphicsObject {
  Object header;
  Port* port;
  int32_t copies, firstPage, lastPage;  // printers only
};
static_assert(sizeof(void*) != 4 || sizeof(GraphicsObject) == 40, "the Graphics instance size");

// A new Graphics (one reference for the caller) drawing on surface, or null
// when there is no surface or no Graphics class.
GraphicsObject* newGraphics(std::unique_ptr<DrawingSurface> surface);

void destroyGraphics(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
void RuntimeGraphicsDrawLine(zv::GraphicsObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawRect(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsFillRect(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsClearRect(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawOval(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsFillOval(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawRoundRect(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalWidth,
                                  int32_t ovalHeight);
void RuntimeGraphicsFillRoundRect(zv::GraphicsObject* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalWidth,
                                  int32_t ovalHeight);
void RuntimeGraphicsDrawString(zv::GraphicsObject* g, zv::STRING text, int32_t x, int32_t y, int32_t wrap);
int32_t RuntimeGraphicsStringWidth(zv::GraphicsObject* g, zv::STRING text);
int32_t RuntimeGraphicsTextHeight(zv::GraphicsObject* g);
int32_t RuntimeGraphicsTextAscent(zv::GraphicsObject* g);
void RuntimeGraphicsDrawPicture(zv::GraphicsObject* g, zv::PictureObject* p, int32_t x, int32_t y, int32_t w,
                                int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
void RuntimeGraphicsNextPage(zv::GraphicsObject* g);
// The points of a polygon: elements 1, 2 are the first x and y, 3, 4 the
// second, and so on; element 0 is not read.
void graphicsDrawPolygon(zv::GraphicsObject* g, zv::ArrayRecord* points);
void graphicsFillPolygon(zv::GraphicsObject* g, zv::ArrayRecord* points);
// The device context a plug-in may draw into now (while its control
// paints, or a picture's or printer's), or null.
void* ZOVAGraphicsDC(zv::GraphicsObject* g);
void graphicsDrawStopIcon(zv::GraphicsObject* g, int32_t x, int32_t y);
void graphicsDrawNoteIcon(zv::GraphicsObject* g, int32_t x, int32_t y);
void graphicsDrawCautionIcon(zv::GraphicsObject* g, int32_t x, int32_t y);
int32_t graphicsPixelGetter(zv::GraphicsObject* g, int32_t x, int32_t y);
void graphicsPixelSetter(int32_t color, zv::GraphicsObject* g, int32_t x, int32_t y);

int32_t graphicsWidthGetter(zv::GraphicsObject* g, int32_t);
int32_t graphicsHeightGetter(zv::GraphicsObject* g, int32_t);
zv::STRING graphicsTextFontGetter(zv::GraphicsObject* g, int32_t);
void graphicsTextFontSetter(zv::GraphicsObject* g, int32_t, zv::STRING face);
int32_t graphicsTextSizeGetter(zv::GraphicsObject* g, int32_t);
void graphicsTextSizeSetter(zv::GraphicsObject* g, int32_t, int32_t size);
int32_t graphicsCopiesGetter(zv::GraphicsObject* g, int32_t);
int32_t graphicsFirstPageGetter(zv::GraphicsObject* g, int32_t);
int32_t graphicsLastPageGetter(zv::GraphicsObject* g, int32_t);
int32_t graphicsForeColorGetter(zv::GraphicsObject* g, int32_t);
void graphicsForeColorSetter(zv::GraphicsObject* g, int32_t, int32_t color);
uint8_t graphicsBoldGetter(zv::GraphicsObject* g, int32_t);
void graphicsBoldSetter(zv::GraphicsObject* g, int32_t, uint8_t on);
uint8_t graphicsItalicGetter(zv::GraphicsObject* g, int32_t);
void graphicsItalicSetter(zv::GraphicsObject* g, int32_t, uint8_t on);
uint8_t graphicsUnderlineGetter(zv::GraphicsObject* g, int32_t);
void graphicsUnderlineSetter(zv::GraphicsObject* g, int32_t, uint8_t on);
int32_t graphicsPenWidthGetter(zv::GraphicsObject* g, int32_t);
void graphicsPenWidthSetter(zv::GraphicsObject* g, int32_t, int32_t width);
int32_t graphicsPenHeightGetter(zv::GraphicsObject* g, int32_t);
void graphicsPenHeightSetter(zv::GraphicsObject* g, int32_t, int32_t height);
}
