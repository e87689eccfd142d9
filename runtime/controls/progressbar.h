// ProgressBar: a bar filled to Value out of Maximum.  It raises no events;
// the native control ("msctls_progress32") is told the value when its pane
// is made and whenever Value or Maximum is set.
#pragma once
#include <cstdint>

#include "controls/outerpane.h"
#include "ui/windowobjects.h"

namespace zv {

struct ProgressBarObject {
  ControlObject control;
  int32_t value, maximum;
};
static_assert(sizeof(void*) != 4 || sizeof(ProgressBarObject) == 100, "the ProgressBar instance size");

// What the pane asks of its native control: the bar at value of 0 … maximum.
using ProgressShow = void (*)(void* native, int32_t value, int32_t maximum);

// The inner pane: it takes no focus and no press of its own.
class ProgressPane : public ControlPane {
 public:
  ProgressPane(SubPane* parent, ProgressBarObject* bar, ProgressShow show);
  bool mouseDown(int32_t, int32_t, uint16_t) override { return false; }
  void close() override;
  void showValue();

  ProgressBarObject* bar;  // null once closed

 private:
  ProgressShow show_;
};

// The outer and inner panes in parent; make gives the inner pane its
// native control.  The control holds the outer pane.
ProgressPane* openProgressPanes(ProgressBarObject* bar, SubPane* parent, ProgressShow show,
                                void (*make)(ProgressPane* inner));

void installProgressProperties();

}  // namespace zv

extern "C" {
int32_t progressValueGetter(zv::ProgressBarObject* bar, int32_t);
void progressValueSetter(zv::ProgressBarObject* bar, int32_t, int32_t value);
int32_t progressMaximumGetter(zv::ProgressBarObject* bar, int32_t);
void progressMaximumSetter(zv::ProgressBarObject* bar, int32_t, int32_t maximum);
}
