// The log pattern of a growing edit field: 10,000 lines appended by setting
// SelStart to the end and SelText to the line, against the same selection
// and replace messages sent to the control directly.  Prints the ratio
// (lower is better; the goal is at most 1.3).
#include <richedit.h>

#include <algorithm>
#include <cstdio>

#include "benchclock.h"
#include "controls/controlclasses.h"
#include "controls/editpane_win.h"
#include "controls/editservices.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

using namespace zv;

namespace {

constexpr int kLines = 10000;

EditFieldObject* openField(RuntimeViewWindow* view) {
  auto* f = reinterpret_cast<EditFieldObject*>(createObject(builtinClass("EditField")));
  f->control.bounds = {10, 10, 300, 400};
  f->control.visible = f->control.enabled = 1;
  f->multiLine = 1;
  openEditField(f, view);
  return f;
}

HWND hwnd(EditFieldObject* f) { return static_cast<EditPane*>(f->control.pane)->control(); }

}  // namespace

int main() {
  installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
  installWin32Windows();
  auto* w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
  w->placement = -1;
  w->bounds = {50, 50, 400, 500};
  RuntimeViewWindow* view = openWindow(w);
  STRING line = stringFromText("\r12:00:01 <peer> a line of the conversation log");
  double ours = 1e9, direct = 1e9;
  for (int run = 0; run < 3; ++run) {
    EditFieldObject* a = openField(view);
    double t0 = now();
    for (int i = 0; i < kLines; ++i) {
      editSelStartSetter(a, 0, GetWindowTextLengthA(hwnd(a)));
      editSelTextSetter(a, 0, line);
    }
    ours = std::min(ours, now() - t0);
    EditFieldObject* b = openField(view);
    HWND h = hwnd(b);
    t0 = now();
    for (int i = 0; i < kLines; ++i) {
      const LONG end = GetWindowTextLengthA(h);
      CHARRANGE r{end, end};
      SendMessageA(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
      SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(stringCView(line)));
    }
    direct = std::min(direct, now() - t0);
    unlockObject(&a->control.header);
    unlockObject(&b->control.header);
  }
  std::printf("EditField log, 10,000 lines through SelStart/SelText against direct messages: %.2f (goal <= 1.3)\n",
              ours / direct);
  view->close();
  return 0;
}
