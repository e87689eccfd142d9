// Styled text printing: the field's text laid out a block at a time onto a
// Graphics' device context, run by run in each run's own font and colour,
// lines broken at line ends and wrapped at the printer's width (at the
// last space that fits, or inside a word longer than the width).  The
// layout is the runtime's own, so every device, printers included, draws
// the same way, in the Graphics' own units.
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <vector>

#include "controls/editpane_win.h"
#include "controls/styledruns_win.h"
#include "graphics/graphicsdc.h"
#include "graphics/styledtextprinter.h"
#include "objects/builtins.h"

using namespace zv;

namespace {

EditPane* paneOf(Object* field) {
  auto* e = reinterpret_cast<EditFieldObject*>(field);
  auto* p = e && e->control.pane ? dynamic_cast<EditPane*>(e->control.pane) : nullptr;
  return p && p->control() ? p : nullptr;
}

int32_t textLength(HWND h) {
  GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
  return int32_t(std::max<LRESULT>(SendMessageA(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0), 0));
}

// One run's font selected into the context while it lives.  The faces
// come from the control, which holds fonts the system has.
class RunFont {
 public:
  RunFont(HDC dc, const CharFormat& f) : dc_(dc) {
    const int size = std::clamp(f.heightTwips / kTwipsPerPixel, 1, 1000);
    font_ = CreateFontA(-size, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, f.face);
    old_ = font_ ? SelectObject(dc, font_) : nullptr;
    GetTextMetricsA(dc, &metrics);
  }
  ~RunFont() {
    if (old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
  }
  RunFont(const RunFont&) = delete;
  RunFont& operator=(const RunFont&) = delete;
  TEXTMETRICA metrics{};

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// A piece of a line: bytes [from, to) of one run's text.
struct Piece {
  const StyledRun* run;
  size_t from, to;
  int32_t width;
};

struct Line {
  std::vector<Piece> pieces;
  int32_t height = 0, ascent = 0;
  int32_t endRun = 0;   // where the next line starts
  size_t endByte = 0;
};

bool lineEnd(char c) { return c == '\r' || c == '\n'; }

// The next character's length in bytes, a double-byte one counted whole.
size_t charLength(const std::string& s, size_t at) {
  return IsDBCSLeadByte(BYTE(s[at])) && at + 1 < s.size() ? 2 : 1;
}

// Lays out the line that starts at byte b of run r: pieces of text up to
// the width, or to a line end (which the line takes with it).
Line layLine(HDC dc, const std::vector<StyledRun>& runs, int32_t r, size_t b, int32_t width) {
  Line line;
  int32_t used = 0;
  for (; r < int32_t(runs.size()); ++r, b = 0) {
    const StyledRun& run = runs[size_t(r)];
    RunFont font(dc, run.format);
    line.height = std::max(line.height, int32_t(font.metrics.tmHeight));
    line.ascent = std::max(line.ascent, int32_t(font.metrics.tmAscent));
    size_t stop = b;
    while (stop < run.text.size() && !lineEnd(run.text[stop])) ++stop;
    int fit = 0;
    SIZE size{};
    const int32_t room = std::max(width - used, 0);
    GetTextExtentExPointA(dc, run.text.data() + b, int(stop - b), room, &fit, nullptr, &size);
    size_t end = b + size_t(std::max(fit, 0));
    // Never half a double-byte character.
    size_t whole = b;
    while (whole < end && whole + charLength(run.text, whole) <= end) whole += charLength(run.text, whole);
    end = whole;
    const bool wrapped = end < stop;
    if (wrapped) {
      size_t space = end;
      while (space > b && run.text[space - 1] != ' ') --space;
      if (space > b) end = space;
      else if (line.pieces.empty() && end == b) end = b + charLength(run.text, b);  // a word wider than the line
    }
    if (end > b) {
      SIZE piece{};
      GetTextExtentPoint32A(dc, run.text.data() + b, int(end - b), &piece);
      line.pieces.push_back({&run, b, end, piece.cx});
      used += piece.cx;
    }
    if (wrapped) {
      line.endRun = r, line.endByte = end;
      return line;
    }
    if (stop < run.text.size()) {
      // The line end goes with the line: CR, LF or CR LF.
      size_t after = stop + 1;
      if (run.text[stop] == '\r' && after < run.text.size() && run.text[after] == '\n') ++after;
      line.endRun = r, line.endByte = after;
      if (after == run.text.size()) line.endRun = r + 1, line.endByte = 0;
      return line;
    }
  }
  line.endRun = int32_t(runs.size()), line.endByte = 0;
  return line;
}

// The characters from the start of run r to byte b of it.
int32_t position(const std::vector<StyledRun>& runs, int32_t r, size_t b) {
  if (r >= int32_t(runs.size())) return runs.empty() ? 0 : runs.back().end;
  const StyledRun& run = runs[size_t(r)];
  int32_t chars = 0;
  for (size_t i = 0; i < b && i < run.text.size(); i += charLength(run.text, i)) ++chars;
  return run.start + chars;
}

}  // namespace

extern "C" {

StyledTextPrinterObject* editStyleTextPrinter(EditFieldObject* e, Object* g, int32_t width) {
  ClassRecord* c = builtinClass("StyledTextPrinter");
  if (!e || !g || !c) return nullptr;
  auto* p = reinterpret_cast<StyledTextPrinterObject*>(createObject(c));
  lockObject(&e->control.header);
  lockObject(g);
  p->field = &e->control.header;
  p->graphics = g;
  p->width = std::max(width, 0);
  EditPane* pane = paneOf(p->field);
  p->eof = !pane || textLength(pane->control()) == 0;
  return p;
}

uint8_t styledPrinterEOF(StyledTextPrinterObject* p) { return p ? p->eof : 1; }

void styledPrinterWidthSetter(StyledTextPrinterObject* p, int32_t, int32_t width) {
  if (p) p->width = std::max(width, 0);
}

// Draws the lines that fit from (x, y) down to y + height.  The first line
// is drawn even when it is taller than the block, so that a loop waiting
// for EOF always ends.
void styledPrinterDrawBlock(StyledTextPrinterObject* p, int32_t x, int32_t y, int32_t height) {
  if (!p || p->eof) return;
  EditPane* pane = paneOf(p->field);
  int32_t originX = 0, originY = 0;
  HDC dc = static_cast<HDC>(graphicsDeviceContext(reinterpret_cast<GraphicsObject*>(p->graphics), &originX, &originY));
  if (!pane || !dc) return;
  const std::vector<StyledRun> runs = styledRuns(pane);
  // Where the printer stopped: its run and byte.
  int32_t r = 0;
  while (r < int32_t(runs.size()) && runs[size_t(r)].end <= p->position) ++r;
  size_t b = 0;
  if (r < int32_t(runs.size()))
    for (int32_t c = runs[size_t(r)].start; c < p->position && b < runs[size_t(r)].text.size(); ++c)
      b += charLength(runs[size_t(r)].text, b);
  const int32_t left = x + originX;
  int32_t top = y + originY;
  const int32_t bottom = top + std::max(height, 0);
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  bool first = true;
  while (r < int32_t(runs.size())) {
    const Line line = layLine(dc, runs, r, b, p->width);
    if (!first && top + line.height > bottom) break;
    first = false;
    int32_t at = left;
    for (const Piece& piece : line.pieces) {
      RunFont font(dc, piece.run->format);
      const CharFormat& f = piece.run->format;
      SetTextColor(dc, RGB(f.red, f.green, f.blue));
      TextOutA(dc, at, top + line.ascent, piece.run->text.data() + piece.from, int(piece.to - piece.from));
      at += piece.width;
    }
    top += line.height;
    r = line.endRun, b = line.endByte;
  }
  RestoreDC(dc, saved);
  p->position = position(runs, r, b);
  if (r >= int32_t(runs.size())) p->eof = 1;
}

}  // extern "C"
