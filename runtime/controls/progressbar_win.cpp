// The native side of ProgressBar: a progress bar control
// ("msctls_progress32") with its range 0 … Maximum.
#include <windows.h>
#include <commctrl.h>

#include "controls/progressbar.h"
#include "controls/rangepanes_win.h"
#include "ui/window_win.h"

namespace zv {

namespace {

void showProgress(void* native, int32_t value, int32_t maximum) {
  HWND h = static_cast<HWND>(native);
  SendMessageA(h, PBM_SETRANGE32, 0, maximum);
  SendMessageA(h, PBM_SETPOS, WPARAM(value), 0);
}

void makeProgressBar(ProgressPane* p) { openControlWindow(p, PROGRESS_CLASSA, 0); }

}  // namespace

void createProgressPane(Object* o) {
  auto* b = reinterpret_cast<ProgressBarObject*>(o);
  if (b && !b->control.pane && b->control.window && b->control.window->view)
    openProgressPanes(b, b->control.window->view, showProgress, makeProgressBar);
}

}  // namespace zv
