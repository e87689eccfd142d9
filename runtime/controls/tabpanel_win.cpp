// The native side of TabPanel: a tab control ("SysTabControl32") under the
// controls of its pages (new windows go below the older ones, so it is
// lowered once the window's controls are made).  It clips its siblings, so
// that painting the tabs never covers the controls lying on it.
#include <windows.h>
#include <commctrl.h>

#include "controls/rangepanes_win.h"
#include "controls/tabpanel.h"
#include "ui/window_win.h"

namespace zv {

namespace {

class TabControl : public TabNative {
 public:
  explicit TabControl(TabPane* p) : pane_(p) {}
  int32_t current() override { return int32_t(SendMessageA(handle(), TCM_GETCURSEL, 0, 0)); }
  void select(int32_t index) override { SendMessageA(handle(), TCM_SETCURSEL, WPARAM(index), 0); }
  void lower() override {
    SetWindowPos(handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  void setLabels(const std::vector<std::string>& labels) override {
    SendMessageA(handle(), TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
      std::string text = labels[i];
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      SendMessageA(handle(), TCM_INSERTITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
  }

 private:
  HWND handle() const { return static_cast<HWND>(pane_->native); }
  TabPane* pane_;
};

void makeTabControl(TabPane* p) {
  HWND h = openControlWindow(p, WC_TABCONTROLA, WS_CLIPSIBLINGS | WS_TABSTOP);
  if (h) p->attach(std::make_unique<TabControl>(p));
}

}  // namespace

void createTabPanelPane(Object* o) {
  auto* t = reinterpret_cast<TabPanelObject*>(o);
  if (t && !t->control.pane && t->control.window && t->control.window->view)
    openTabPanes(t, t->control.window->view, makeTabControl);
}

}  // namespace zv
