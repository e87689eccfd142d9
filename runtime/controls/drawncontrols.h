// The controls that the runtime draws itself: StaticText and the shapes
// Rectangle, Oval, RoundRectangle and Line.
//
// Each has a pane of its own (DrawnPane) at its bounds; the pane draws the
// control through a Port in the pane's own coordinates, so the drawing is
// checked on a recording surface and done with GDI in a window alike.
// Every setter stores the value in the control and then invalidates the
// pane, which draws from the control's fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/controlfont.h"
#include "controls/outerpane.h"
#include "graphics/port.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

struct StaticTextObject {
  ControlObject control;
  STRING text;  // Text and Caption
  int32_t textAlign;
  int32_t textColor;
  ControlFont font;
  uint8_t multiLine, spare[3];
};
static_assert(sizeof(void*) != 4 || sizeof(StaticTextObject) == 120, "the StaticText instance size");

void destroyStaticText(Object* o, ClassRecord*);

// TextAlign values.
enum TextAlign : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

struct RectangleObject {
  ControlObject control;
  int32_t fillColor, borderWidth, topLeftColor, bottomRightColor;
};
static_assert(sizeof(void*) != 4 || sizeof(RectangleObject) == 108, "the Rectangle instance size");

struct OvalObject {
  ControlObject control;
  int32_t fillColor, borderWidth, borderColor;
};
static_assert(sizeof(void*) != 4 || sizeof(OvalObject) == 104, "the Oval instance size");

struct RoundRectangleObject {
  ControlObject control;
  int32_t fillColor, borderWidth, borderColor;
  int16_t ovalWidth, ovalHeight;
};
static_assert(sizeof(void*) != 4 || sizeof(RoundRectangleObject) == 108, "the RoundRectangle instance size");

// A Line is a Control, not a RectControl: its end points place it, and its
// bounds are the box around them, grown by the border width.
struct LineObject {
  ControlObject control;
  int32_t x1, x2, y1, y2;
  int32_t borderWidth, lineColor;
};
static_assert(sizeof(void*) != 4 || sizeof(LineObject) == 116, "the Line instance size");

// The end-point properties' parameters: their fields' byte offsets.
constexpr int32_t kLineX1 = int32_t(offsetof(LineObject, x1));
constexpr int32_t kLineX2 = int32_t(offsetof(LineObject, x2));
constexpr int32_t kLineY1 = int32_t(offsetof(LineObject, y1));
constexpr int32_t kLineY2 = int32_t(offsetof(LineObject, y2));
constexpr int32_t kLineBorderWidth = int32_t(offsetof(LineObject, borderWidth));

// The box a line occupies in window coordinates.
Rect16 lineBounds(const LineObject* line);

// The lines a static text shows in a given width: its own line breaks (CR,
// LF or CR LF) and, when multi-line, breaks between words where a line
// would be wider; a word wider than the whole width stands on its own line.
std::vector<std::string> staticTextLines(Port& port, const StaticTextObject* t, int32_t width);

// Draws the control in a box of width × height from (0, 0); nothing for an
// object that is none of the drawn controls.
void drawControl(Port& port, const ControlObject* c, int32_t width, int32_t height);

// The pane of a drawn control holds its control as an outer pane does, but
// has no inner pane: it draws the control itself.
class DrawnPane : public OuterPane {
 public:
  using OuterPane::OuterPane;
};

// The "CreatePane" of the drawn controls: the pane in the control's window's
// view; open gives it whatever native window it draws in.
DrawnPane* openDrawnPane(ControlObject* c, void (*open)(DrawnPane* pane));

// Redraws the control's pane, if it has one.
void invalidateControl(const ControlObject* c);

void installDrawnProperties();

}  // namespace zv

extern "C" {
void staticCaptionSetter(zv::StaticTextObject* t, int32_t, zv::STRING text);
void staticTextAlignSetter(zv::StaticTextObject* t, int32_t, int32_t align);
void staticTextFontSetter(zv::StaticTextObject* t, int32_t, zv::STRING face);
void staticTextColorSetter(zv::StaticTextObject* t, int32_t, int32_t color);
void staticTextSizeSetter(zv::StaticTextObject* t, int32_t, int32_t size);
// attribute: the byte offset of Bold, Italic, Underline or MultiLine in
// the object.
void staticAttributeSetter(zv::StaticTextObject* t, int32_t attribute, uint8_t on);
// property: the byte offset of X1, X2, Y1, Y2 or BorderWidth.
void linePosSetter(zv::LineObject* line, int32_t property, int32_t value);
}
