/*
 * The platform-neutral half of ProgressBar. openProgressPanes puts an outer pane on the control
 * and an inner ProgressPane inside it. It has the make callback give the inner pane its native
 * control, then pushes the value and maximum through the show callback. The property setters store
 * the field and, when a pane is open, show it again through showValue. Closing clears bar, so any
 * later showValue does nothing.
 */
#include "controls/progressbar.h"

#include <iterator>

#include "controls/windowproperties.h"

namespace zv {

ProgressPane::ProgressPane(SubPane* parent, ProgressBarObject* b, ProgressShow show)
    : ControlPane(parent, b->control.tabPanelIndex, b->control.bounds), bar(b), show_(show) {}

void ProgressPane::close() {
  bar = nullptr;
  ControlPane::close();
}

// Shows only when the object is attached, a native control exists and a show callback was given;
// otherwise it is a no-op.
void ProgressPane::showValue() {
  if (bar && native && show_) show_(native, bar->value, bar->maximum);
}

ProgressPane* openProgressPanes(ProgressBarObject* b, SubPane* parent, ProgressShow show,
                                void (*make)(ProgressPane*)) {
  // A control that already has a pane is left as it is, and null is returned.
  if (!b || !parent || b->control.pane) return nullptr;
  b->control.pane = new OuterPane(parent, &b->control);
  auto* inner = new ProgressPane(b->control.pane, b, show);
  inner->release();  // the outer pane holds it
  if (make) make(inner);
  // Runs after make so the native control starts in step with the object; if make gave no native
  // control, nothing is shown.
  inner->showValue();
  return inner;
}

namespace {

// control.pane is the outer pane; innerPane reaches the inner one, and dynamic_cast yields null
// for anything that is not a ProgressPane.
ProgressPane* paneOf(ProgressBarObject* b) { return b ? dynamic_cast<ProgressPane*>(innerPane(b->control.pane)) : nullptr; }

}  // namespace

}  // namespace zv

using namespace zv;

extern "C" int32_t progressValueGetter(ProgressBarObject* b, int32_t) { return b ? b->value : 0; }
extern "C" int32_t progressMaximumGetter(ProgressBarObject* b, int32_t) { return b ? b->maximum : 0; }

// The value is stored without clamping even when no pane is open; showing it waits for a pane.
extern "C" void progressValueSetter(ProgressBarObject* b, int32_t, int32_t value) {
  if (!b) return;
  b->value = value;
  if (ProgressPane* p = paneOf(b)) p->showValue();
}

extern "C" void progressMaximumSetter(ProgressBarObject* b, int32_t, int32_t maximum) {
  if (!b) return;
  b->maximum = maximum;
  if (ProgressPane* p = paneOf(b)) p->showValue();
}

namespace zv {

// The getters and setters ignore their integer parameter, so these rows need no field offset.
void installProgressProperties() {
  static const PropertyRow rows[] = {
      {"Value", PropertyType::Integer, propertyRoutine(progressValueGetter), propertyRoutine(progressValueSetter)},
      {"Maximum", PropertyType::Integer, propertyRoutine(progressMaximumGetter), propertyRoutine(progressMaximumSetter)},
  };
  installProperties("ProgressBar", rows);
}

}  // namespace zv
