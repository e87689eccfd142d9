/*
 * Draws on a GDI device context. Each drawing call opens a Scope, which gets the context from
 * begin(). The call selects the pen, brush and font it needs through usePen, useBrush and useFont.
 * On leaving, the Scope selects back the context's original objects, unless the surface keeps its
 * selection, and then calls end(). The surface records which context it selected into and what
 * that context held; moving to another context first restores the old one. The pen is the only GDI
 * object the surface makes; its font comes from the shared font list.
 */
#include "graphics/gdisurface_win.h"

#include <vector>

namespace zv {

// One drawing call's context: obtained at the start and, for contexts that
// do not outlive the call, given back with the selection undone.
class GdiSurface::Scope {
 public:
  // s_ is declared before dc, so it is set before begin() is called for dc.
  explicit Scope(GdiSurface* s) : s_(s), dc(s->begin()) {}
  ~Scope() {
    // With no context from begin() there is nothing to restore or give back.
    if (!dc) return;
    if (!s_->keepSelected_) s_->restoreSelection(dc);
    s_->end(dc);
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  GdiSurface* s_;

 public:
  HDC dc;
};

namespace {

POINT point(const Point32& p) { return {p.x, p.y}; }
RECT rect(const PortRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

GdiSurface::~GdiSurface() {
  // Subclasses have given their contexts back (and deselected) by now.
  if (pen_) DeleteObject(pen_);
  // releaseFont deletes the font only when this surface held its last reference.
  releaseFont(font_);
}

void GdiSurface::restoreSelection(HDC dc) {
  // Only the context last selected into holds this surface's objects; any other context is left
  // alone.
  if (!dc || selectedIn_ != dc) return;
  if (originalPen_) SelectObject(dc, originalPen_);
  if (originalBrush_) SelectObject(dc, originalBrush_);
  if (originalFont_) SelectObject(dc, originalFont_);
  // Clearing the originals lets the next selection record whatever the context holds then.
  originalPen_ = originalBrush_ = originalFont_ = nullptr;
  selectedIn_ = nullptr;
}

void GdiSurface::usePen(HDC dc, int32_t width, uint32_t color) {
  if (selectedIn_ != dc) {
    restoreSelection(selectedIn_);
    selectedIn_ = dc;
  }
  HGDIOBJ wanted;
  if (width == 1) {
    SetDCPenColor(dc, color);
    wanted = GetStockObject(DC_PEN);
  } else {
    // A pen is made only when the width or colour changed: drawing twice at width 3 in red reuses
    // the same pen.
    if (!pen_ || penWidth_ != width || penColor_ != color) {
      HPEN made = CreatePen(PS_SOLID, width, color);
      if (!made) return;
      // The old pen may be selected: the new one takes its place first.
      HGDIOBJ before = SelectObject(dc, made);
      // Only the first object replaced in this context is kept as the original, so later
      // replacements never overwrite what the context had.
      if (!originalPen_) originalPen_ = before;
      if (pen_) DeleteObject(pen_);
      pen_ = made;
      penWidth_ = width;
      penColor_ = color;
      return;
    }
    wanted = pen_;
  }
  if (GetCurrentObject(dc, OBJ_PEN) == wanted) return;
  HGDIOBJ before = SelectObject(dc, wanted);
  if (!originalPen_) originalPen_ = before;
}

void GdiSurface::useBrush(HDC dc, bool fill, uint32_t color) {
  if (selectedIn_ != dc) {
    restoreSelection(selectedIn_);
    selectedIn_ = dc;
  }
  // Without fill the null brush leaves the inside untouched, so the shape is only outlined.
  HGDIOBJ wanted = GetStockObject(fill ? DC_BRUSH : NULL_BRUSH);
  if (fill) SetDCBrushColor(dc, color);
  if (GetCurrentObject(dc, OBJ_BRUSH) == wanted) return;
  HGDIOBJ before = SelectObject(dc, wanted);
  if (!originalBrush_) originalBrush_ = before;
}

void GdiSurface::useFont(HDC dc) {
  if (selectedIn_ != dc) {
    restoreSelection(selectedIn_);
    selectedIn_ = dc;
  }
  // With no font chosen, the stock GUI font is used.
  HGDIOBJ wanted = font_ ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT);
  if (GetCurrentObject(dc, OBJ_FONT) == wanted) return;
  HGDIOBJ before = SelectObject(dc, wanted);
  if (!originalFont_) originalFont_ = before;
}

void GdiSurface::polyline(const Point32* points, int32_t count, int32_t penWidth, uint32_t color) {
  Scope s(this);
  // Fewer than two points draw nothing.
  if (!s.dc || count < 2) return;
  usePen(s.dc, penWidth, color);
  MoveToEx(s.dc, points[0].x, points[0].y, nullptr);
  for (int32_t i = 1; i < count; ++i) LineTo(s.dc, points[i].x, points[i].y);
}

void GdiSurface::setPixel(int32_t x, int32_t y, uint32_t color) {
  Scope s(this);
  if (s.dc) SetPixelV(s.dc, x, y, color);
}

uint32_t GdiSurface::pixel(int32_t x, int32_t y) {
  Scope s(this);
  return s.dc ? GetPixel(s.dc, x, y) : kNoPixel;
}

void GdiSurface::fillRect(const PortRect& r, uint32_t color) {
  Scope s(this);
  if (!s.dc) return;
  const RECT box = rect(r);
  SetDCBrushColor(s.dc, color);
  // The DC brush is passed straight to FillRect and not selected, so the selection records are not
  // touched.
  FillRect(s.dc, &box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiSurface::clearRect(const PortRect& r) {
  Scope s(this);
  if (!s.dc) return;
  const RECT box = rect(r);
  FillRect(s.dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void GdiSurface::ellipse(const PortRect& r, int32_t penWidth, uint32_t color, bool fill) {
  Scope s(this);
  if (!s.dc) return;
  usePen(s.dc, penWidth, color);
  useBrush(s.dc, fill, color);
  Ellipse(s.dc, r.left, r.top, r.right, r.bottom);
}

void GdiSurface::roundRect(const PortRect& r, int32_t ovalWidth, int32_t ovalHeight, int32_t penWidth, uint32_t color,
                           bool fill) {
  Scope s(this);
  if (!s.dc) return;
  usePen(s.dc, penWidth, color);
  useBrush(s.dc, fill, color);
  RoundRect(s.dc, r.left, r.top, r.right, r.bottom, ovalWidth, ovalHeight);
}

void GdiSurface::polygon(const Point32* points, int32_t count, int32_t penWidth, uint32_t color, bool fill) {
  Scope s(this);
  if (!s.dc) return;
  std::vector<POINT> native;
  native.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) native.push_back(point(points[i]));
  usePen(s.dc, penWidth, color);
  useBrush(s.dc, fill, color);
  Polygon(s.dc, native.data(), count);
}

void GdiSurface::selectFont(const FontDescription& font) {
  Scope s(this);
  HFONT made = nullptr;
  // The plain system font is the stock one; anything else is the shared
  // font of its description, the same that controls use: the classic face
  // names mapped, the size in the port's units, the script's character set.
  if (!font.face.empty() || font.size > 0 || font.bold || font.italic || font.underline) {
    // An empty face with any other setting falls back to MS Shell Dlg.
    FontDescription wanted = font;
    if (wanted.face.empty()) wanted.face = "MS Shell Dlg";
    made = HFONT(acquireFont(wanted));
  }
  HFONT old = font_;
  font_ = made;
  // With a context, useFont selects the new font in place of the old one. Without one, the last
  // context gets its original font back if the old font is still current there.
  if (s.dc) useFont(s.dc);
  else if (selectedIn_ && old && GetCurrentObject(selectedIn_, OBJ_FONT) == old)
    SelectObject(selectedIn_, originalFont_);
  // Deselected by the selection above before it may be deleted.
  releaseFont(old);
}

FontMetrics GdiSurface::fontMetrics() {
  Scope s(this);
  if (!s.dc) return {0, 0};
  useFont(s.dc);
  TEXTMETRICA tm;
  // A failed metrics call gives zero height and ascent, the same as a missing context.
  if (!GetTextMetricsA(s.dc, &tm)) return {0, 0};
  return {tm.tmHeight, tm.tmAscent};
}

int32_t GdiSurface::textWidth(const char* text, int32_t length) {
  Scope s(this);
  if (!s.dc) return 0;
  useFont(s.dc);
  SIZE size{};
  // size starts zeroed, so a failed extent call gives width 0.
  GetTextExtentPoint32A(s.dc, text, length, &size);
  return size.cx;
}

void GdiSurface::drawText(const char* text, int32_t length, const PortRect& r, uint32_t color) {
  Scope s(this);
  if (!s.dc) return;
  useFont(s.dc);
  RECT box = rect(r);
  SetTextColor(s.dc, color);
  SetBkMode(s.dc, TRANSPARENT);
  SetTextAlign(s.dc, TA_LEFT | TA_TOP);
  DrawTextA(s.dc, text, length, &box, DT_NOPREFIX | DT_WORDBREAK);
  SetTextAlign(s.dc, TA_BASELINE);
}

void GdiSurface::drawImage(const PixelImage& image, const PortRect& dst, const PortRect& src) {
  Scope s(this);
  if (!s.dc || !image.pixels) return;
  // GdiFlush completes batched GDI calls before the pixels go to StretchDIBits.
  GdiFlush();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // rows top first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // COLORONCOLOR drops rows and columns when shrinking instead of blending them. In the call
  // below, a 100-row image with source rows 10 to 30 gives a source y of 100 - 30 = 70.
  SetStretchBltMode(s.dc, COLORONCOLOR);
  // The source rectangle is placed as if the rows ran bottom first, even
  // for a top-down DIB: its y counts up from the last row.
  StretchDIBits(s.dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, src.left,
                image.height - src.bottom,
                src.right - src.left, src.bottom - src.top, image.pixels, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

void GdiSurface::drawIcon(SystemIcon icon, int32_t x, int32_t y) {
  Scope s(this);
  if (!s.dc) return;
  // Any icon other than stop and note shows the exclamation icon.
  LPCSTR id = icon == SystemIcon::kStop ? IDI_HAND : icon == SystemIcon::kNote ? IDI_ASTERISK : IDI_EXCLAMATION;
  // Shared system icons: never destroyed.
  if (HICON h = LoadIconA(nullptr, id)) DrawIcon(s.dc, x, y, h);
}

}  // namespace zv
