/*
 * Draws the runtime-drawn controls and stores their properties. drawControl tests the object's
 * built-in class in turn and draws in pane coordinates from (0, 0) through a Port, reading only
 * the control's fields; static text goes through staticTextLines, which splits paragraphs and
 * wraps them when multi-line. Every setter here, the extern "C" routines and the shapes' row
 * setters, stores into the object and then calls invalidateControl, so the pane redraws from the
 * new fields. Line setters also recompute the bounds from the end points and move the pane.
 * openDrawnPane needs the window's view to exist, and sets a Line's bounds before making its pane.
 */
#include "controls/drawncontrols.h"

#include <algorithm>
#include <iterator>

#include "controls/windowproperties.h"
#include "objects/builtins.h"
#include "ui/controlservices.h"
#include "ui/runtimeview.h"

namespace zv {

namespace {

// False for a null control or a class name that is not registered, so drawControl then draws
// nothing.
bool isA(const ControlObject* c, const char* cls) {
  ClassRecord* r = builtinClass(cls);
  return c && r && objectIsa(&c->header, r);
}

// A view of the string's characters; it must not outlive the STRING.
std::string_view view(STRING s) { return {stringCView(s), size_t(stringLength(s))}; }

// Breaks one paragraph between words so that no line is wider than width.
void wrapParagraph(Port& port, std::string_view p, int32_t width, std::vector<std::string>& lines) {
  // Words are split at single spaces. A word joins the current line if the joined line fits;
  // otherwise the line is pushed and the word starts the next. The width test is skipped while the
  // line is empty, so a word wider than width still gets a line of its own. With 7 pixels a
  // character and width 40: "ab cd" is 35 and fits, "ab cd ef" is 56, so the lines are "ab cd" and
  // "ef".
  std::string line;
  size_t i = 0;
  while (i < p.size()) {
    size_t end = p.find(' ', i);
    if (end == std::string_view::npos) end = p.size();
    const std::string_view word = p.substr(i, end - i);
    std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && port.stringWidth(tried.data(), int32_t(tried.size())) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = std::move(tried);
    }
    // Steps past the space; after the last word end is the size, so i passes it and the loop ends.
    i = end + 1;
  }
  // Also runs for an empty paragraph, so a blank line keeps its place.
  lines.push_back(line);
}

void useFont(Port& port, const StaticTextObject* t) {
  port.setTextFont(std::string(view(t->font.face)));
  port.setTextSize(t->font.size);
  port.setStyle(kStyleBold, t->font.bold);
  port.setStyle(kStyleItalic, t->font.italic);
  port.setStyle(kStyleUnderline, t->font.underline);
}

void drawStaticText(Port& port, const StaticTextObject* t, int32_t width, int32_t height) {
  useFont(port, t);
  port.setForeColor(t->textColor);
  // The line height is at least 1, so the baseline always advances.
  const int32_t ascent = port.textAscent(), lineHeight = std::max(1, port.textHeight());
  int32_t baseline = ascent;
  for (const std::string& line : staticTextLines(port, t, width)) {
    // Stops once a line's top, baseline less ascent, reaches the bottom of the box.
    if (baseline - ascent >= height) break;
    const int32_t w = port.stringWidth(line.data(), int32_t(line.size()));
    int32_t x = 0;
    // Right: width less line width; centre: half of that. In width 100, a 56-pixel line starts at
    // 44 right-aligned and 22 centred; a line wider than the box starts left of 0.
    if (t->textAlign == kAlignCenter) x = (width - w) / 2;
    else if (t->textAlign == kAlignRight) x = width - w;
    port.drawString(line.data(), int32_t(line.size()), x, baseline, 0);
    baseline += lineHeight;
  }
}

// Two edges in one colour and two in the other, each border wide, over
// the fill.
void drawRectangle(Port& port, const RectangleObject* r, int32_t w, int32_t h) {
  port.setForeColor(r->fillColor);
  port.fillRect(0, 0, w, h);
  // The border is kept between 0 and half the smaller side plus one.
  const int32_t b = std::clamp(r->borderWidth, 0, std::min(w, h) / 2 + 1);
  if (b <= 0) return;
  // The top-left edges go first, so the top-right and bottom-left corners, where the pairs
  // overlap, take the bottom-right colour. For 40 by 30 with border 2 the bottom strip starts at y
  // 28 and the right one at x 38.
  port.setForeColor(r->topLeftColor);
  port.fillRect(0, 0, w, b);
  port.fillRect(0, 0, b, h);
  port.setForeColor(r->bottomRightColor);
  port.fillRect(0, h - b, w, b);
  port.fillRect(w - b, 0, b, h);
}

// The border's pen is centred on the outline, so the outline is inset by
// half the border to keep the border within the bounds.
template <class Draw>
void drawOutlined(Port& port, int32_t fill, int32_t border, int32_t color, int32_t w, int32_t h, Draw draw) {
  // The fill uses a 1-pixel pen over the whole box; the outline then uses the border as pen.
  port.setForeColor(fill);
  port.penWidth = port.penHeight = 1;
  draw(0, 0, w, h, true);
  if (border <= 0) return;
  port.setForeColor(color);
  port.penWidth = port.penHeight = border;
  // Integer halving: border 4 in 40 by 20 gives an outline at 2,2 of 36 by 16; border 1 gives 0,0
  // of 39 by 19.
  draw(border / 2, border / 2, w - border, h - border, false);
  // Puts the pen back so later drawing in the same port is not thickened.
  port.penWidth = port.penHeight = 1;
}

void drawLine(Port& port, const LineObject* l) {
  const Rect16 box = lineBounds(l);
  port.setForeColor(l->lineColor);
  port.penWidth = port.penHeight = std::max(1, l->borderWidth);
  // Window coordinates become pane coordinates by subtracting the box's corner: ends (50,40) and
  // (10,20) in a box at left 10, top 20 draw from 40,20 to 0,0.
  port.drawLine(l->x1 - box.left, l->y1 - box.top, l->x2 - box.left, l->y2 - box.top);
  port.penWidth = port.penHeight = 1;
}

// Saturates instead of wrapping: 40000 becomes 32767.
int16_t clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

Rect16 lineBounds(const LineObject* l) {
  // The bottom and right are grown by the border width (at least 1) so the pen's extent stays
  // inside. Ends (50,40) and (10,20) with border 3 give top 20, left 10, bottom 43, right 53.
  const int32_t b = std::max(1, l->borderWidth);
  return {clamp16(std::min(l->y1, l->y2)), clamp16(std::min(l->x1, l->x2)), clamp16(std::max(l->y1, l->y2) + b),
          clamp16(std::max(l->x1, l->x2) + b)};
}

std::vector<std::string> staticTextLines(Port& port, const StaticTextObject* t, int32_t width) {
  std::vector<std::string> lines;
  const std::string_view text = view(t->text);
  size_t i = 0;
  // The <= runs one more pass when the text ends in a break, giving a trailing empty line; empty
  // text gives one empty line.
  while (i <= text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(i, end - i);
    if (t->multiLine) wrapParagraph(port, paragraph, width, lines);
    else lines.emplace_back(paragraph);
    // CR LF counts as one break; CR or LF alone is one too. "ab cd ef\rgh" gives "ab cd ef" and
    // "gh".
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return lines;
}

// The first class that matches decides; any other object draws nothing.
void drawControl(Port& port, const ControlObject* c, int32_t w, int32_t h) {
  if (isA(c, "StaticText")) {
    drawStaticText(port, reinterpret_cast<const StaticTextObject*>(c), w, h);
  } else if (isA(c, "Rectangle")) {
    drawRectangle(port, reinterpret_cast<const RectangleObject*>(c), w, h);
  } else if (isA(c, "Oval")) {
    auto* o = reinterpret_cast<const OvalObject*>(c);
    drawOutlined(port, o->fillColor, o->borderWidth, o->borderColor, w, h,
                 [&](int32_t x, int32_t y, int32_t ow, int32_t oh, bool fill) { port.drawOval(x, y, ow, oh, fill); });
  } else if (isA(c, "RoundRectangle")) {
    auto* r = reinterpret_cast<const RoundRectangleObject*>(c);
    drawOutlined(port, r->fillColor, r->borderWidth, r->borderColor, w, h,
                 [&](int32_t x, int32_t y, int32_t ow, int32_t oh, bool fill) {
                   port.drawRoundRect(x, y, ow, oh, r->ovalWidth, r->ovalHeight, fill);
                 });
  } else if (isA(c, "Line")) {
    drawLine(port, reinterpret_cast<const LineObject*>(c));
  }
}

// Gives back the two strings the object holds.
void destroyStaticText(Object* o, ClassRecord*) {
  auto* t = reinterpret_cast<StaticTextObject*>(o);
  stringAssign(t->text, nullptr);
  stringAssign(t->font.face, nullptr);
}

DrawnPane* openDrawnPane(ControlObject* c, void (*open)(DrawnPane*)) {
  if (!c || c->pane || !c->window || !c->window->view) return nullptr;
  // The end points decide a Line's box, so the pane is made at the box rather than at stored
  // bounds.
  if (isA(c, "Line")) c->bounds = lineBounds(reinterpret_cast<LineObject*>(c));
  auto* pane = new DrawnPane(c->window->view, c);
  c->pane = pane;  // the creator's reference; the parent has its own
  // The callback gives the pane its native window; without one, invalidations go to a null native.
  if (open) open(pane);
  return pane;
}

void invalidateControl(const ControlObject* c) {
  // No pane yet means nothing to redraw; the stored value is drawn once the pane exists.
  if (c && c->pane) nativePanes().invalidate(c->pane->native);
}

}  // namespace zv

using namespace zv;

namespace {

// Member pointers let the caption and integer setters share one store-then-redraw path.
void setString(StaticTextObject* t, STRING StaticTextObject::*field, STRING v) {
  if (!t) return;
  stringAssign(t->*field, v);
  invalidateControl(&t->control);
}

void setInt(StaticTextObject* t, int32_t StaticTextObject::*field, int32_t v) {
  if (!t) return;
  t->*field = v;
  invalidateControl(&t->control);
}

// Only these four byte fields are accepted, so staticAttributeSetter never writes a byte anywhere
// else; any other offset, such as textColor's, is refused.
bool isAttribute(int32_t offset) {
  return offset == int32_t(offsetof(StaticTextObject, font.bold)) ||
         offset == int32_t(offsetof(StaticTextObject, font.italic)) ||
         offset == int32_t(offsetof(StaticTextObject, font.underline)) ||
         offset == int32_t(offsetof(StaticTextObject, multiLine));
}

// The shapes' own properties: stored, then drawn again.
extern "C" void shapeIntSetter(Object* o, int32_t offset, int32_t v) {
  // Stores at the row's offset, then redraws.
  fieldIntSetter(o, offset, v);
  invalidateControl(reinterpret_cast<ControlObject*>(o));
}
// For the 16-bit fields, the round rectangle's oval width and height.
extern "C" void shapeShortSetter(Object* o, int32_t offset, int32_t v) {
  fieldShortSetter(o, offset, v);
  invalidateControl(reinterpret_cast<ControlObject*>(o));
}

}  // namespace

// Both the Text and the Caption rows use this setter on the one field.
extern "C" void staticCaptionSetter(StaticTextObject* t, int32_t, STRING text) {
  setString(t, &StaticTextObject::text, text);
}
extern "C" void staticTextAlignSetter(StaticTextObject* t, int32_t, int32_t a) {
  setInt(t, &StaticTextObject::textAlign, a);
}
extern "C" void staticTextFontSetter(StaticTextObject* t, int32_t, STRING face) {
  if (!t) return;
  stringAssign(t->font.face, face);
  invalidateControl(&t->control);
}
extern "C" void staticTextColorSetter(StaticTextObject* t, int32_t, int32_t color) {
  setInt(t, &StaticTextObject::textColor, color);
}
extern "C" void staticTextSizeSetter(StaticTextObject* t, int32_t, int32_t size) {
  if (!t) return;
  // font.size is 16 bits, so the value saturates before it is stored.
  t->font.size = clamp16(size);
  invalidateControl(&t->control);
}
extern "C" void staticAttributeSetter(StaticTextObject* t, int32_t attribute, uint8_t on) {
  if (!t || !isAttribute(attribute)) return;
  // Any non-zero byte is stored as 1, so reads give 0 or 1.
  reinterpret_cast<uint8_t*>(t)[attribute] = on != 0;
  invalidateControl(&t->control);
}

// property is one of the kLine offsets; any other value returns before the bounds or the pane
// change.
extern "C" void linePosSetter(LineObject* l, int32_t property, int32_t value) {
  if (!l) return;
  switch (property) {
    case kLineX1: l->x1 = value; break;
    case kLineX2: l->x2 = value; break;
    case kLineY1: l->y1 = value; break;
    case kLineY2: l->y2 = value; break;
    case kLineBorderWidth: l->borderWidth = value; break;
    default: return;
  }
  l->control.bounds = lineBounds(l);
  if (SubPane* p = l->control.pane) {
    // Invalidated before and after the move so both the old and the new area are redrawn.
    nativePanes().invalidate(p->native);  // where it was
    p->setBounds(l->control.bounds, true);
    nativePanes().invalidate(p->native);
  }
}

namespace zv {

namespace {

// A row's parameter: the field's byte offset, as the field getters and setters expect.
#define FIELD(T, f) int32_t(offsetof(T, f))

// Each row gives name, type, getter, setter and parameter; Text and Caption name the same offset.
const PropertyRow kStaticTextRows[] = {
    {"Text", PropertyType::String, propertyRoutine(fieldStringGetter), propertyRoutine(staticCaptionSetter),
     FIELD(StaticTextObject, text)},
    {"Caption", PropertyType::String, propertyRoutine(fieldStringGetter), propertyRoutine(staticCaptionSetter),
     FIELD(StaticTextObject, text)},
    {"TextAlign", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(staticTextAlignSetter),
     FIELD(StaticTextObject, textAlign)},
    {"TextColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(staticTextColorSetter),
     FIELD(StaticTextObject, textColor)},
    {"TextFont", PropertyType::String, propertyRoutine(fieldStringGetter), propertyRoutine(staticTextFontSetter),
     FIELD(StaticTextObject, font.face)},
    {"TextSize", PropertyType::Integer, propertyRoutine(fieldShortGetter), propertyRoutine(staticTextSizeSetter),
     FIELD(StaticTextObject, font.size)},
    {"Bold", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(staticAttributeSetter),
     FIELD(StaticTextObject, font.bold)},
    {"Italic", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(staticAttributeSetter),
     FIELD(StaticTextObject, font.italic)},
    {"Underline", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(staticAttributeSetter),
     FIELD(StaticTextObject, font.underline)},
    {"MultiLine", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(staticAttributeSetter),
     FIELD(StaticTextObject, multiLine)},
};

const PropertyRow kRectangleRows[] = {
    {"FillColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RectangleObject, fillColor)},
    {"BorderWidth", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RectangleObject, borderWidth)},
    {"TopLeftColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RectangleObject, topLeftColor)},
    {"BottomRightColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RectangleObject, bottomRightColor)},
};

const PropertyRow kOvalRows[] = {
    {"FillColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(OvalObject, fillColor)},
    {"BorderWidth", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(OvalObject, borderWidth)},
    {"BorderColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(OvalObject, borderColor)},
};

const PropertyRow kRoundRectangleRows[] = {
    {"FillColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RoundRectangleObject, fillColor)},
    {"BorderWidth", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RoundRectangleObject, borderWidth)},
    {"BorderColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(RoundRectangleObject, borderColor)},
    {"OvalWidth", PropertyType::Integer, propertyRoutine(fieldShortGetter), propertyRoutine(shapeShortSetter),
     FIELD(RoundRectangleObject, ovalWidth)},
    {"OvalHeight", PropertyType::Integer, propertyRoutine(fieldShortGetter), propertyRoutine(shapeShortSetter),
     FIELD(RoundRectangleObject, ovalHeight)},
};

const PropertyRow kLineRows[] = {
    {"Visible", PropertyType::Boolean, propertyRoutine(controlVisibleGetter), propertyRoutine(ControlVisibleSetter)},
    {"X1", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(linePosSetter), kLineX1},
    {"X2", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(linePosSetter), kLineX2},
    {"Y1", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(linePosSetter), kLineY1},
    {"Y2", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(linePosSetter), kLineY2},
    {"BorderWidth", PropertyType::Integer, propertyRoutine(fieldIntGetter), propertyRoutine(linePosSetter),
     kLineBorderWidth},
    {"LineColor", PropertyType::Color, propertyRoutine(fieldIntGetter), propertyRoutine(shapeIntSetter),
     FIELD(LineObject, lineColor)},
};

#undef FIELD

}  // namespace

void installDrawnProperties() {
  // Binds each drawn class name to its rows.
  installProperties("StaticText", kStaticTextRows);
  installProperties("Rectangle", kRectangleRows);
  installProperties("Oval", kOvalRows);
  installProperties("RoundRectangle", kRoundRectangleRows);
  installProperties("Line", kLineRows);
}

}  // namespace zv
