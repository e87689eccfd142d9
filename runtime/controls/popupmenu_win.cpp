/*
 * Hosts a PopupMenu in a Win32 combo box. PopupPane implements PopupRows by sending combo box
 * messages, so once attached, the popup's routines act on the native list. openPopupMenu makes the
 * window tall enough for the dropped-down list, records the pane on the popup, applies the enabled
 * state and font, and only then attaches the rows. A selection-change notification calls
 * popupSelectionChanged while the pane holds an extra reference; close detaches the rows before
 * the native control goes.
 */
#include "controls/popupmenu_win.h"

#include "objects/cleanup.h"
#include "ui/runtimeview.h"
#include "ui/window_win.h"

namespace zv {

namespace {

constexpr char kComboClass[] = "COMBOBOX";
// A drop-down list lets the user choose but not type; WS_VSCROLL scrolls long lists.
constexpr DWORD kPopupStyle = WS_VSCROLL | CBS_DROPDOWNLIST;
// The window of a combo box includes its dropped-down list.
constexpr int32_t kDropDownHeight = 200;

}  // namespace

PopupPane::PopupPane(PopupMenuObject* popup, SubPane* parent)
    : ControlPane(parent, popup->control.tabPanelIndex, popup->control.bounds), popup_(popup) {}

void PopupPane::command(int32_t notification) {
  switch (notification) {
    case CBN_SELCHANGE:
      // popup_ is nil once the pane has closed, and then notifications do nothing.
      if (popup_) {
        // The handler may close the window, and this pane with it; an
        // exception leaving it must not keep the pane.
        retain();
        {
          CleanupScope scope([](void* pane) { static_cast<PopupPane*>(pane)->release(); }, this);
          popupSelectionChanged(popup_);
        }
        release();
      }
      break;
    case CBN_SETFOCUS:
      setFocus(this);
      break;
    default:
      break;
  }
}

// The control's window keeps its room for the list wherever it goes.
void PopupPane::setBounds(const Rect16& r, bool redraw) {
  // The native window gets the extra room, e.g. bottom 40 becomes 240.
  ControlPane::setBounds(r, redraw);
  Rect16 withList = r;
  withList.bottom = int16_t(r.bottom + kDropDownHeight);
  nativePanes().setBounds(native, withList, redraw);
}

// The rows and their tags go while the control still holds them, the font
// once it is gone.
void PopupPane::close() {
  if (PopupMenuObject* p = popup_) {
    // Cleared before detaching, so a notification arriving during the detach finds no popup.
    popup_ = nullptr;
    detachPopupRows(p);
    // Gives back the popup's reference only while the popup still points at this pane.
    if (p->control.pane == this) {
      p->control.pane = nullptr;
      release();
    }
  }
  ControlPane::close();
  dropFont();
}

int32_t PopupPane::count() {
  const LRESULT n = SendMessageA(control(), CB_GETCOUNT, 0, 0);
  // CB_ERR is negative and reads as no rows.
  return n > 0 ? int32_t(n) : 0;
}

std::string PopupPane::text(int32_t row) {
  // The length excludes the terminator, hence the one byte more in the buffer.
  const LRESULT n = SendMessageA(control(), CB_GETLBTEXTLEN, WPARAM(row), 0);
  if (n <= 0) return {};
  std::string t(size_t(n) + 1, '\0');
  const LRESULT got = SendMessageA(control(), CB_GETLBTEXT, WPARAM(row), reinterpret_cast<LPARAM>(t.data()));
  // Trimmed to the characters copied; CB_ERR gives empty text.
  t.resize(got > 0 ? size_t(got) : 0);
  return t;
}

Object* PopupPane::tag(int32_t row) {
  const LRESULT data = SendMessageA(control(), CB_GETITEMDATA, WPARAM(row), 0);
  // CB_ERR, for a row that does not exist, reads as no tag.
  return data == CB_ERR ? nullptr : reinterpret_cast<Object*>(data);
}

void PopupPane::setTag(int32_t row, Object* t) {
  SendMessageA(control(), CB_SETITEMDATA, WPARAM(row), reinterpret_cast<LPARAM>(t));
}

int32_t PopupPane::insert(int32_t row, std::string_view t, Object* rowTag) {
  // -1 appends; indexes past the end are refused before any message is sent, as PopupRows
  // requires.
  if (row != -1 && (row < 0 || row > count())) return -1;
  const std::string text(t);
  const LRESULT at = SendMessageA(control(), CB_INSERTSTRING, WPARAM(row), reinterpret_cast<LPARAM>(text.c_str()));
  // CB_ERR and CB_ERRSPACE are both negative.
  if (at < 0) return -1;
  // The tag goes to the index the control reports, which is the end of the list when row is -1.
  SendMessageA(control(), CB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(rowTag));
  return int32_t(at);
}

void PopupPane::remove(int32_t row) { SendMessageA(control(), CB_DELETESTRING, WPARAM(row), 0); }

void PopupPane::clear() { SendMessageA(control(), CB_RESETCONTENT, 0, 0); }

int32_t PopupPane::selection() {
  const LRESULT s = SendMessageA(control(), CB_GETCURSEL, 0, 0);
  return s < 0 ? -1 : int32_t(s);
}

// CB_SETCURSEL with -1 or an index past the end leaves no row selected.
void PopupPane::select(int32_t row) { SendMessageA(control(), CB_SETCURSEL, WPARAM(row), 0); }

PopupPane* openPopupMenu(PopupMenuObject* popup, SubPane* parent) {
  if (!popup || !parent) return nullptr;
  auto* pane = new PopupPane(popup, parent);
  WindowPane* top = parent->root();
  HWND host = top ? static_cast<HWND>(top->native) : nullptr;
  const Rect16& r = popup->control.bounds;
  // Visibility follows the popup; enabling is applied after creation.
  const DWORD style = WS_CHILD | (popup->control.visible ? WS_VISIBLE : 0) | WS_TABSTOP | kPopupStyle;
  pane->native = CreateWindowExA(0, kComboClass, "", style, r.left, r.top, r.width(), r.height() + kDropDownHeight,
                                 host, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Recorded even if creation failed, so the popup is not given a second pane.
  popup->control.pane = pane;
  // Without a native control no rows are attached, so the popup keeps its InitialValue and pending
  // ListIndex.
  if (!pane->control()) return pane;
  if (!popup->control.enabled) pane->setEnabled(false, false);
  subclassControl(pane);
  pane->showFont(pane->native, popupFontFields(popup));
  // Last, so the InitialValue and any pending ListIndex go into a ready, subclassed control.
  attachPopupRows(popup, pane);
  return pane;
}

void createPopupPane(Object* o) {
  auto* p = reinterpret_cast<PopupMenuObject*>(o);
  // Makes no second pane, and needs the window's view as parent.
  if (!p || p->control.pane || !p->control.window || !p->control.window->view) return;
  openPopupMenu(p, p->control.window->view);
}

}  // namespace zv
