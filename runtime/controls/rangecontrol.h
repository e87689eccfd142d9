// Slider and ScrollBar: a position within Minimum … Maximum, moved by the
// user through the native control's scroll codes or by the image through
// the properties, with ValueChanged raised whenever the position that the
// control reports differs from the last one reported.
//
// The pane model lives here; what it asks of the native control (a track
// bar or a scroll bar) goes through RangeNative, which the Win32 glue fills
// and tests replace with a fake.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/outerpane.h"
#include "ui/controlpane.h"
#include "ui/windowobjects.h"

namespace zv {

struct RangeControlObject {
  ControlObject control;
  int32_t reserved;
  int32_t minimum, value, maximum;
  int32_t lineStep, pageStep;
  uint8_t liveScroll, spare[3];
};
static_assert(sizeof(void*) != 4 || sizeof(RangeControlObject) == 120, "the Slider and ScrollBar instance size");

// The range properties' parameters: the byte offsets of their fields.
constexpr int32_t kRangeMinimum = int32_t(offsetof(RangeControlObject, minimum));
constexpr int32_t kRangeValue = int32_t(offsetof(RangeControlObject, value));
constexpr int32_t kRangeMaximum = int32_t(offsetof(RangeControlObject, maximum));
constexpr int32_t kRangeLineStep = int32_t(offsetof(RangeControlObject, lineStep));
constexpr int32_t kRangePageStep = int32_t(offsetof(RangeControlObject, pageStep));

// The scroll codes of WM_HSCROLL and WM_VSCROLL.
enum ScrollCode : int32_t {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEnd = 8
};

struct RangeState {
  int32_t minimum, maximum, lineStep, pageStep;
  bool liveScroll;
};

// The position a scroll bar moves to for a code, clamped into the range;
// nothing when the code leaves it where it is (the end of a scroll, thumb
// tracking without LiveScroll, an unknown code) or the position would not
// change.  track is the thumb's position for the thumb codes.
std::optional<int32_t> scrolledPosition(int32_t code, const RangeState& s, int32_t position, int32_t track);

// What the pane asks of its native control.
class RangeNative {
 public:
  virtual ~RangeNative() = default;
  virtual int32_t position() = 0;
  virtual void setPosition(int32_t position) = 0;
  virtual void setRange(int32_t minimum, int32_t maximum) = 0;
  virtual void setSteps(int32_t line, int32_t page) { (void)line, (void)page; }
  // The thumb's position while it is dragged.
  virtual int32_t trackPosition() = 0;
};

enum class RangeKind { kSlider, kScrollBar };

// The inner pane.  A track bar moves itself and is only read back; a scroll
// bar is moved by the pane from the scroll code.  A scroll bar whose range
// is empty (Minimum not below Maximum) is disabled: it takes no press and
// no focus.
class RangePane : public ControlPane {
 public:
  RangePane(SubPane* parent, RangeControlObject* control, RangeKind kind);
  void attach(std::unique_ptr<RangeNative> native) { native_ = std::move(native); }
  RangeNative* rangeNative() const { return native_.get(); }

  void hScroll(int32_t code) override { scrolled(code); }
  void vScroll(int32_t code) override { scrolled(code); }
  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  bool canTakeFocus() override { return enabled && isVisible() && usable(); }
  void setEnabled(bool enabled, bool redraw) override;
  void close() override;

  void scrolled(int32_t code);
  // Gives the native control the object's range, steps and value, and
  // takes the position it shows as the one reported, raising nothing.
  void applyAll();
  // After a property changed: the range and steps again, then the position
  // read back and reported when it changed.
  void applyRange();
  void applyValue();
  // Reads the position back; a change is stored and ValueChanged raised.
  void checkPosition();
  // A scroll bar's range is usable when it is not empty; a track bar's always.
  bool usable() const;

  RangeKind kind;
  RangeControlObject* control;  // null once closed
  int32_t lastReported = 0;

 private:
  void enableNative();
  std::unique_ptr<RangeNative> native_;
};

// Makes the outer and inner panes of a range control in parent; the Win32
// glue gives the inner pane its native control through make.  The control
// holds the outer pane.
RangePane* openRangePanes(RangeControlObject* c, SubPane* parent, RangeKind kind,
                          void (*make)(RangePane* inner));

// The range pane of a control, or null.
RangePane* rangePaneOf(const RangeControlObject* c);

// Gives Slider and ScrollBar their property lists.
void installRangeProperties();

}  // namespace zv

extern "C" {
int32_t scrollerPropGetter(zv::RangeControlObject* c, int32_t property);
void scrollerPropSetter(zv::RangeControlObject* c, int32_t property, int32_t value);
}
