/*
 * The platform-neutral model of Slider and ScrollBar. scrolledPosition turns a scroll code into a
 * new position. RangePane holds the object and a RangeNative, pushes the properties into it, reads
 * its position back, and raises ValueChanged only when that position differs from lastReported.
 * openRangePanes builds an outer and inner pane and calls applyAll once, so creation reports
 * nothing. The property setters store a field and then, if a pane is open, call applyValue or
 * applyRange.
 */
#include "controls/rangecontrol.h"

#include <algorithm>

#include "controls/controlclasses.h"
#include "controls/windowproperties.h"

namespace zv {

// The target is worked out in 64 bits so a step of up to INT32_MAX cannot wrap before clamping.
// For example, with range -10 … 10, position 5 and line step INT32_MAX, line down gives
// 2147483652, which clamps to 10.
std::optional<int32_t> scrolledPosition(int32_t code, const RangeState& s, int32_t position, int32_t track) {
  int64_t target;
  switch (code) {
    case kScrollLineUp: target = int64_t(position) - s.lineStep; break;
    case kScrollLineDown: target = int64_t(position) + s.lineStep; break;
    case kScrollPageUp: target = int64_t(position) - s.pageStep; break;
    case kScrollPageDown: target = int64_t(position) + s.pageStep; break;
    case kScrollThumbPosition: target = track; break;
    case kScrollThumbTrack:
      if (!s.liveScroll) return std::nullopt;
      target = track;
      break;
    case kScrollTop: target = s.minimum; break;
    case kScrollBottom: target = s.maximum; break;
    default: return std::nullopt;  // the end of a scroll, or no code of ours
  }
  // An inverted range pins the position to its Minimum.
  target = std::clamp<int64_t>(target, s.minimum, std::max(s.minimum, s.maximum));
  // An unchanged position yields nothing, so the caller does not set the native position again.
  if (target == position) return std::nullopt;
  return int32_t(target);
}

RangePane::RangePane(SubPane* parent, RangeControlObject* c, RangeKind k)
    : ControlPane(parent, c->control.tabPanelIndex, c->control.bounds), kind(k), control(c) {}

// A slider is always usable; a scroll bar only while its object is attached and Minimum is below
// Maximum. For example, range 7 … 7 is not usable.
bool RangePane::usable() const {
  return kind == RangeKind::kSlider || (control && control->minimum < control->maximum);
}

bool RangePane::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  return usable() && ControlPane::mouseDown(x, y, modifiers);
}

// enableNative runs after the base call so it sees the new enabled flag.
void RangePane::setEnabled(bool e, bool redraw) {
  ControlPane::setEnabled(e, redraw);
  enableNative();
}

void RangePane::enableNative() {
  // Only a scroll bar's native control is enabled by the pane, and only when Enabled is true and
  // the range is usable. So range 7 … 7 stays disabled even while Enabled is true.
  if (kind == RangeKind::kScrollBar) nativePanes().setEnabled(native, enabled && usable());
}

// control is cleared first so any apply or scroll call during the close does nothing; the native
// wrapper is dropped after ControlPane::close.
void RangePane::close() {
  control = nullptr;
  ControlPane::close();
  native_.reset();
}

// Thumb tracking without LiveScroll is ignored for both kinds. A track bar has already moved
// itself, so it is only read back. A scroll bar is moved here to the position scrolledPosition
// gives. Either way checkPosition decides whether to report.
void RangePane::scrolled(int32_t code) {
  if (!control || !native_) return;
  if (code == kScrollThumbTrack && !control->liveScroll) return;
  if (kind == RangeKind::kScrollBar) {
    const RangeState s{control->minimum, control->maximum, control->lineStep, control->pageStep,
                       control->liveScroll != 0};
    if (auto p = scrolledPosition(code, s, native_->position(), native_->trackPosition())) native_->setPosition(*p);
  }
  checkPosition();
}

// The range is set before the position so the native control clamps the value into it. The clamped
// position is written back to the object and taken as lastReported, so nothing is raised.
void RangePane::applyAll() {
  if (!control || !native_) return;
  native_->setRange(control->minimum, control->maximum);
  native_->setSteps(control->lineStep, control->pageStep);
  native_->setPosition(control->value);
  lastReported = control->value = native_->position();
  enableNative();
}

// A new range can clamp the native position. For example, a slider at 100 whose Maximum becomes 30
// reads back 30, which checkPosition reports.
void RangePane::applyRange() {
  if (!control || !native_) return;
  native_->setRange(control->minimum, control->maximum);
  native_->setSteps(control->lineStep, control->pageStep);
  enableNative();
  checkPosition();
}

void RangePane::applyValue() {
  if (!control || !native_) return;
  native_->setPosition(control->value);
  checkPosition();
}

// The object's value is refreshed on every call, even when no event follows.
void RangePane::checkPosition() {
  if (!control || !native_) return;
  const int32_t p = native_->position();
  control->value = p;
  if (p == lastReported) return;
  lastReported = p;
  raiseControlEvent(this, &control->control,
                    kind == RangeKind::kSlider ? events::Slider_ValueChanged : events::ScrollBar_ValueChanged);
}

RangePane* openRangePanes(RangeControlObject* c, SubPane* parent, RangeKind kind, void (*make)(RangePane*)) {
  if (!c || !parent || c->control.pane) return nullptr;
  auto* outer = new OuterPane(parent, &c->control);
  c->control.pane = outer;  // the creator's reference; the parent has its own
  auto* inner = new RangePane(outer, c, kind);
  inner->release();  // the outer pane holds it
  if (make) make(inner);
  // If make attached no native control, applyAll does nothing and the object keeps its value.
  inner->applyAll();
  return inner;
}

RangePane* rangePaneOf(const RangeControlObject* c) {
  return c ? dynamic_cast<RangePane*>(innerPane(c->control.pane)) : nullptr;
}

}  // namespace zv

using namespace zv;

// The property parameter is the byte offset of the field. Any other offset reads 0.
extern "C" int32_t scrollerPropGetter(RangeControlObject* c, int32_t property) {
  if (!c) return 0;
  switch (property) {
    case kRangeMinimum: return c->minimum;
    case kRangeValue: return c->value;
    case kRangeMaximum: return c->maximum;
    case kRangeLineStep: return c->lineStep;
    case kRangePageStep: return c->pageStep;
    default: return 0;
  }
}

// An offset that is not one of the five range fields stores nothing and returns before the pane is
// touched.
extern "C" void scrollerPropSetter(RangeControlObject* c, int32_t property, int32_t value) {
  if (!c) return;
  switch (property) {
    case kRangeMinimum: c->minimum = value; break;
    case kRangeValue: c->value = value; break;
    case kRangeMaximum: c->maximum = value; break;
    case kRangeLineStep: c->lineStep = value; break;
    case kRangePageStep: c->pageStep = value; break;
    default: return;
  }
  RangePane* p = rangePaneOf(c);
  if (!p) return;
  // A Value change only moves the position. Any other field sends the range and both steps again.
  if (property == kRangeValue) p->applyValue();
  else p->applyRange();
}

namespace zv {

namespace {

// LiveScroll is a byte field, read and written by the generic byte routines at its offset. The
// integer rows pass their field offsets to the scroller routines.
const PropertyRow kRangeRows[] = {
    {"Minimum", PropertyType::Integer, propertyRoutine(scrollerPropGetter), propertyRoutine(scrollerPropSetter), kRangeMinimum},
    {"Value", PropertyType::Integer, propertyRoutine(scrollerPropGetter), propertyRoutine(scrollerPropSetter), kRangeValue},
    {"Maximum", PropertyType::Integer, propertyRoutine(scrollerPropGetter), propertyRoutine(scrollerPropSetter), kRangeMaximum},
    {"LineStep", PropertyType::Integer, propertyRoutine(scrollerPropGetter), propertyRoutine(scrollerPropSetter), kRangeLineStep},
    {"PageStep", PropertyType::Integer, propertyRoutine(scrollerPropGetter), propertyRoutine(scrollerPropSetter), kRangePageStep},
    {"LiveScroll", PropertyType::Boolean, propertyRoutine(fieldByteGetter), propertyRoutine(fieldByteSetter),
     int32_t(offsetof(RangeControlObject, liveScroll))},
};

}  // namespace

// Slider and ScrollBar share the same row table.
void installRangeProperties() {
  installProperties("Slider", kRangeRows);
  installProperties("ScrollBar", kRangeRows);
}

}  // namespace zv
