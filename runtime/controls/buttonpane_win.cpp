/*
 * Win32 inner panes for push buttons, check boxes, radio buttons and group boxes, each over a
 * native BUTTON control whose outer pane holds the runtime control. Native BN_CLICKED
 * notifications reach clicked, which updates the shown check and hands the click to pushButtonAct,
 * checkBoxChanged or radioChecked. Focus messages keep the runtime's focus pane in step with the
 * native focus and move the default-button ring. openButton builds the outer pane, the inner pane
 * and the native window in that order, and each create routine then makes the inner pane the
 * control's listener and shows the stored value.
 */
#include "controls/buttonpane_win.h"

#include "controls/mnemonic.h"
#include "ui/runtimeview.h"
#include "ui/window_win.h"
#include "ui/windowpane.h"

namespace zv {

namespace {

// Plain check and radio styles rather than the auto styles, so the native control does not toggle
// itself; clicked sets the check. BS_NOTIFY makes these styles send BN_SETFOCUS.
constexpr DWORD kPushStyle = BS_PUSHBUTTON;
constexpr DWORD kCheckStyle = BS_CHECKBOX | BS_NOTIFY;
constexpr DWORD kRadioStyle = BS_RADIOBUTTON | BS_NOTIFY;
constexpr DWORD kGroupStyle = BS_GROUPBOX;
// The low four style bits hold the button type; BS_DEFPUSHBUTTON and BS_PUSHBUTTON differ only
// there.
constexpr DWORD kButtonTypeMask = 0x0F;

// A value outside the four kinds falls back to a push-button style.
DWORD styleOf(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::kPush: return kPushStyle;
    case ButtonKind::kCheck: return kCheckStyle;
    case ButtonKind::kRadio: return kRadioStyle;
    case ButtonKind::kGroup: return kGroupStyle;
  }
  return kPushStyle;
}

// A null handle, such as focus going nowhere, gives false; the buffer holds "BUTTON" and its
// terminator, so a longer class name is cut short and does not match.
bool isPushButton(HWND h) {
  char cls[8];
  if (!h || !GetClassNameA(h, cls, sizeof cls) || lstrcmpiA(cls, "BUTTON") != 0) return false;
  const DWORD type = GetWindowLongA(h, GWL_STYLE) & kButtonTypeMask;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Set while a click focuses a radio button that is not checked yet.
bool focusingByClick = false;

}  // namespace

// The inner pane takes its tab page and rectangle from the outer pane, so both cover the same
// area.
ButtonPane::ButtonPane(ButtonOuterPane* o, ButtonKind k)
    : ControlPane(o, o->tabPanelIndex, o->rect), outer(o), kind(k) {}

// retain and release keep the pane alive while image handlers run, since they may close the
// window. A check box toggles from the state shown on screen, while a radio button is always
// checked, and radioChecked clears the rest of its group.
void ButtonPane::clicked() {
  ControlObject* c = control();
  if (!c) return;
  retain();
  switch (kind) {
    case ButtonKind::kPush:
      pushButtonAct(reinterpret_cast<PushButtonObject*>(c));
      break;
    case ButtonKind::kCheck: {
      const bool checked = !shownCheck();
      showCheck(checked);
      checkBoxChanged(reinterpret_cast<CheckBoxObject*>(c), checked);
      break;
    }
    case ButtonKind::kRadio:
      showCheck(true);
      radioChecked(reinterpret_cast<RadioButtonObject*>(c));
      break;
    case ButtonKind::kGroup:
      break;
  }
  release();
}

// BN_SETFOCUS comes only from styles that carry BS_NOTIFY; it brings the runtime's focus pane into
// line with the native focus.
void ButtonPane::command(int32_t notification) {
  switch (notification) {
    case BN_CLICKED:
      clicked();
      break;
    case BN_SETFOCUS:
      if (focusPane() != this) setFocus(this);
      break;
    default:
      break;
  }
}

// Always returns false, so native processing of every message goes on; a focused push button takes
// the ring through updateDefaultRing because it wants the Return key.
bool ButtonPane::controlMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t&) {
  switch (message) {
    case WM_SETFOCUS:
      if (focusPane() != this) setFocus(this);
      if (kind == ButtonKind::kPush) updateDefaultRing(root());
      return false;
    case WM_KILLFOCUS: {
      // The ring goes back to the default button unless another push
      // button takes the focus: that one moves the ring to itself.
      WindowPane* w = root();
      // For WM_KILLFOCUS, wParam is the window that receives the focus.
      if (kind == ButtonKind::kPush && w && !isPushButton(reinterpret_cast<HWND>(wParam)))
        showDefaultRingOn(w, w->defaultButton());
      return false;
    }
    default:
      return false;
  }
}

// Group boxes never take the mouse; the flag lets canTakeFocus accept a radio button that is not
// yet checked for the length of this click.
bool ButtonPane::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  if (kind == ButtonKind::kGroup) return false;
  focusingByClick = true;
  const bool taken = ControlPane::mouseDown(x, y, modifiers);
  focusingByClick = false;
  return taken;
}

// Example: tabbing into a group whose second button is checked stops only there, while a click on
// the first button may focus it during the click.
bool ButtonPane::canTakeFocus() {
  if (kind == ButtonKind::kGroup || !enabled || !isVisible() || !native) return false;
  // Tab stops at the checked button of a radio group only.
  if (kind == ButtonKind::kRadio) return focusingByClick || shownCheck();
  return true;
}

// Returns this only for an enabled, visible push button whose control has Default set; otherwise
// null, so the window looks elsewhere.
SubPane* ButtonPane::defaultButton() {
  auto* b = kind == ButtonKind::kPush ? reinterpret_cast<PushButtonObject*>(control()) : nullptr;
  return b && b->isDefault && enabled && isVisible() ? this : nullptr;
}

SubPane* ButtonPane::cancelButton() {
  auto* b = kind == ButtonKind::kPush ? reinterpret_cast<PushButtonObject*>(control()) : nullptr;
  return b && b->isCancel && enabled && isVisible() ? this : nullptr;
}

// A disabled button or a group box ignores the press.
void ButtonPane::press() {
  if (enabled && kind != ButtonKind::kGroup) clicked();
}

// The mnemonic and the control's listener are cleared before ControlPane::close, so the control no
// longer points at a closing pane; the font is dropped after the native control is gone.
void ButtonPane::close() {
  clearMnemonic(native);
  if (ControlObject* c = control(); c && kind != ButtonKind::kGroup) {
    // The listener field of push buttons, check boxes and radio buttons.
    reinterpret_cast<PushButtonObject*>(c)->listener = nullptr;
  }
  ControlPane::close();
  dropFont();
}

// Does nothing until the native control exists; the create routines call it after creation to show
// the stored value.
void ButtonPane::showCheck(bool on) {
  if (native) SendMessageA(button(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool ButtonPane::shownCheck() { return native && SendMessageA(button(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The TRUE in lParam makes the control redraw with its new ring at once.
void ButtonPane::showDefaultRing(bool on) {
  if (native) SendMessageA(button(), BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool ButtonPane::showsDefaultRing() {
  return native && (GetWindowLongA(button(), GWL_STYLE) & kButtonTypeMask) == BS_DEFPUSHBUTTON;
}

namespace {

// The outer pane in the window's view and the inner pane with its native
// button; the control holds one reference to the outer pane.
template <class T>
ButtonPane* openButton(Object* o, ButtonKind kind) {
  // Returns null when there is no object, the control already has a pane, or its window has no
  // view; if the native window cannot be made, the panes still exist and the inner pane is
  // returned without a native control.
  auto* b = reinterpret_cast<T*>(o);
  ControlObject* c = o ? &b->control : nullptr;
  if (!c || c->pane || !c->window || !c->window->view) return nullptr;
  auto* outer = new ButtonOuterPane(c->window->view, c, kind);
  // c->pane is set before the inner pane is built, because the inner pane's constructor reads
  // outer and the outer pane must already be reachable.
  c->pane = outer;
  auto* inner = new ButtonPane(outer, kind);
  inner->release();  // the outer pane's reference keeps it
  WindowPane* top = outer->root();
  HWND host = top ? static_cast<HWND>(top->native) : nullptr;
  const Rect16& r = c->bounds;
  inner->native = CreateWindowExA(0, "BUTTON", stringCView(b->caption), WS_CHILD | WS_VISIBLE | styleOf(kind), r.left,
                                  r.top, r.width(), r.height(), host, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Without a native control there is nothing to subclass, set a font on, or give a mnemonic, so
  // the state is not copied either.
  if (!inner->native) return inner;
  subclassControl(inner);
  inner->showFont(inner->native, fontFields(b));
  if (kind != ButtonKind::kGroup) setMnemonic(inner->native, {stringCView(b->caption), size_t(stringLength(b->caption))});
  if (!c->enabled) outer->setState(kStateDisable);
  if (!c->visible) outer->setState(kStateHide);
  return inner;
}

}  // namespace

// The ring is updated because the new button may be the window's default one.
void createPushButtonPane(Object* o) {
  ButtonPane* p = openButton<PushButtonObject>(o, ButtonKind::kPush);
  if (!p) return;
  reinterpret_cast<PushButtonObject*>(o)->listener = p;
  updateDefaultRing(p->root());
}

void createCheckBoxPane(Object* o) {
  ButtonPane* p = openButton<CheckBoxObject>(o, ButtonKind::kCheck);
  if (!p) return;
  auto* c = reinterpret_cast<CheckBoxObject*>(o);
  c->listener = p;
  // Shows the value that checkBoxValueSetter stored during construction, before any pane existed.
  p->showCheck(c->value);
}

void createRadioButtonPane(Object* o) {
  ButtonPane* p = openButton<RadioButtonObject>(o, ButtonKind::kRadio);
  if (!p) return;
  auto* r = reinterpret_cast<RadioButtonObject*>(o);
  r->listener = p;
  p->showCheck(r->value);
}

// A group box gets no listener, because it never produces a click.
void createGroupBoxPane(Object* o) { openButton<GroupBoxObject>(o, ButtonKind::kGroup); }

}  // namespace zv
