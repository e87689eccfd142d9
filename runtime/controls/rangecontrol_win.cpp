// The native side of Slider and ScrollBar: a track bar
// ("msctls_trackbar32") and a scroll bar control ("SCROLLBAR"), lying
// along the control's longer side.
#include <windows.h>
#include <commctrl.h>

#include "controls/rangecontrol.h"
#include "controls/rangepanes_win.h"
#include "ui/window_win.h"

namespace zv {

namespace {

HWND handle(RangePane* p) { return static_cast<HWND>(p->native); }

// A control taller than wide lies upright; a square one is laid horizontally.
bool upright(const Rect16& r) { return r.height() > r.width(); }

class TrackBar : public RangeNative {
 public:
  explicit TrackBar(RangePane* p) : pane_(p) {}
  // The position is always read back from the track bar itself; setting it asks for a redraw.
  int32_t position() override { return int32_t(SendMessageA(handle(pane_), TBM_GETPOS, 0, 0)); }
  void setPosition(int32_t p) override { SendMessageA(handle(pane_), TBM_SETPOS, TRUE, p); }
  void setRange(int32_t minimum, int32_t maximum) override {
    SendMessageA(handle(pane_), TBM_SETRANGEMIN, TRUE, minimum);
    SendMessageA(handle(pane_), TBM_SETRANGEMAX, TRUE, maximum);
  }
  void setSteps(int32_t line, int32_t page) override {
    SendMessageA(handle(pane_), TBM_SETLINESIZE, 0, line);
    SendMessageA(handle(pane_), TBM_SETPAGESIZE, 0, page);
  }
  // A track bar moves itself while dragged, so its current position serves as the thumb's
  // position.
  int32_t trackPosition() override { return position(); }

 private:
  RangePane* pane_;
};

// No setSteps here, so the scroll bar ignores the steps; RangePane applies the line and page steps
// itself through scrolledPosition.
class ScrollBar : public RangeNative {
 public:
  explicit ScrollBar(RangePane* p) : pane_(p) {}
  int32_t position() override { return info(SIF_POS).nPos; }
  void setPosition(int32_t p) override { SetScrollPos(handle(pane_), SB_CTL, p, TRUE); }
  void setRange(int32_t minimum, int32_t maximum) override {
    // Only the range fields are named by SIF_RANGE, so the position is left to the control.
    SCROLLINFO si{sizeof si, SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(handle(pane_), SB_CTL, &si, TRUE);
  }
  int32_t trackPosition() override { return info(SIF_TRACKPOS).nTrackPos; }

 private:
  // GetScrollInfo fills only the fields that mask names; the rest stay zero.
  SCROLLINFO info(UINT mask) {
    SCROLLINFO si{sizeof si, mask, 0, 0, 0, 0, 0};
    GetScrollInfo(handle(pane_), SB_CTL, &si);
    return si;
  }
  RangePane* pane_;
};

void makeTrackBar(RangePane* p) {
  const DWORD style = WS_TABSTOP | (upright(p->rect) ? TBS_VERT : TBS_HORZ);
  // The native wrapper is attached only when the window was made; otherwise applyAll finds none
  // and does nothing.
  if (openControlWindow(p, TRACKBAR_CLASSA, style)) p->attach(std::make_unique<TrackBar>(p));
}

void makeScrollBar(RangePane* p) {
  const DWORD style = WS_TABSTOP | (upright(p->rect) ? SBS_VERT : SBS_HORZ);
  if (openControlWindow(p, "SCROLLBAR", style)) p->attach(std::make_unique<ScrollBar>(p));
}

// Accepts only an object with no pane yet whose window has a view, since that view becomes the new
// panes' parent.
RangeControlObject* rangeOf(Object* o) {
  auto* c = reinterpret_cast<RangeControlObject*>(o);
  return c && !c->control.pane && c->control.window && c->control.window->view ? c : nullptr;
}

}  // namespace

void createSliderPane(Object* o) {
  if (RangeControlObject* c = rangeOf(o)) openRangePanes(c, c->control.window->view, RangeKind::kSlider, makeTrackBar);
}

void createScrollBarPane(Object* o) {
  if (RangeControlObject* c = rangeOf(o))
    openRangePanes(c, c->control.window->view, RangeKind::kScrollBar, makeScrollBar);
}

}  // namespace zv
