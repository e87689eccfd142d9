#include "controls/editpane_win.h"

#include <richedit.h>

#include <cstring>
#include <vector>

#include "base/callimage.h"
#include "controls/controlclasses.h"
#include "controls/editpassword.h"
#include "graphics/fonts.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "ui/menubar.h"
#include "ui/runtimeview.h"
#include "ui/window_win.h"

namespace zv {

namespace {

constexpr DWORD kSingleLineStyle = ES_AUTOHSCROLL;
constexpr DWORD kMultiLineStyle = WS_VSCROLL | ES_NOHIDESEL | ES_AUTOVSCROLL | ES_MULTILINE;
constexpr DWORD kEventMask = ENM_CHANGE | ENM_SELCHANGE;
constexpr char kSystemFace[] = "System";

bool loadRichEdit() {
  static HMODULE library = LoadLibraryA("RICHED32.DLL");
  return library != nullptr;
}

std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* t = static_cast<const char*>(GlobalLock(data))) text = t;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

uint32_t raise(Object* o, EventDeclaration* e) {
  void* h = findEventHandler(o, e);
  if (!h) return 0;
  traceEvent(o, e, "");
  return callImage(h, o);
}

// Holds the field and its pane across a call into the image, which may
// close the window.
struct Hold {
  Hold(EditPane* p) : pane(p), object(&p->field()->control.header) {
    pane->retain();
    lockObject(object);
  }
  ~Hold() {
    unlockObject(object);
    pane->release();
  }
  EditPane* pane;
  Object* object;
};

}  // namespace

EditPane::EditPane(EditFieldObject* field, SubPane* parent, Rect16 rect)
    : ControlPane(parent, field->control.tabPanelIndex, rect), field_(field) {}

EditPane::~EditPane() {
  if (font_) releaseFont(font_);
}

void EditPane::close() {
  if (field_) {
    clearReceivers(field_->selectionReceivers);
    // What the field shows is kept, so the closed field still reads it.
    const std::string t = text();
    STRING s = stringMake(t.data(), int32_t(t.size()));
    stringAssign(field_->text, s);
    stringUnlock(s);
    if (field_->control.pane == this) {
      field_->control.pane = nullptr;
      release();
    }
    field_ = nullptr;
  }
  ControlPane::close();
}

std::string EditPane::text() {
  if (password) return shadow;
  HWND h = control();
  if (!h) return field_ && field_->text ? std::string(stringCView(field_->text), size_t(stringLength(field_->text))) : "";
  // The length may count characters where the text has double-byte ones.
  const int n = GetWindowTextLengthA(h) * 2 + 1;
  std::string t(size_t(n), '\0');
  t.resize(size_t(GetWindowTextA(h, t.data(), n)));
  return t;
}

void EditPane::setText(std::string_view t) {
  HWND h = control();
  const LRESULT mask = SendMessageA(h, EM_SETEVENTMASK, 0, 0);
  if (password) {
    shadow = t;
    SetWindowTextA(h, maskedText(t).c_str());
  } else {
    SetWindowTextA(h, std::string(t).c_str());
  }
  SendMessageA(h, EM_SETEVENTMASK, 0, mask);
  raiseTextChange();
}

namespace {

// The control's redraw held off while the runtime changes its text: a
// rich-edit control that redraws its scroll bar at every change spends
// more on that than on the change (under Wine, some ten times more), and a
// log appended line by line pays it for every line.  Control and frame are
// painted when the message loop is next idle.  A control that is not
// visible is left alone.  Holding the redraw clears the control's visible
// style and giving it back sets it again, so a control that the image hid
// meanwhile (from TextChange) is hidden once more; the pane is held, as the
// image may also close the window.
class HeldRedraw {
 public:
  explicit HeldRedraw(EditPane* p) : pane_(IsWindowVisible(p->control()) ? p : nullptr) {
    if (!pane_) return;
    pane_->retain();
    h_ = pane_->control();
    SendMessageA(h_, WM_SETREDRAW, FALSE, 0);
  }
  ~HeldRedraw() {
    if (!pane_) return;
    if (IsWindow(h_)) {
      SendMessageA(h_, WM_SETREDRAW, TRUE, 0);
      if (pane_->native == h_ && pane_->isVisible()) RedrawWindow(h_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
      else ShowWindow(h_, SW_HIDE);
    }
    pane_->release();
  }
  HeldRedraw(const HeldRedraw&) = delete;
  HeldRedraw& operator=(const HeldRedraw&) = delete;

 private:
  EditPane* pane_;
  HWND h_ = nullptr;
};

}  // namespace

void EditPane::replaceSelection(std::string_view t) {
  HWND h = control();
  HeldRedraw held(this);
  if (password) {
    CHARRANGE r;
    SendMessageA(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    replaceInShadow(shadow, r.cpMin, r.cpMax - r.cpMin, t);
    SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(maskedText(t).c_str()));
  } else {
    SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(std::string(t).c_str()));
  }
}

void EditPane::setPassword(bool on) {
  if (on == password) return;
  HWND h = control();
  CHARRANGE r;
  SendMessageA(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  const LRESULT mask = SendMessageA(h, EM_SETEVENTMASK, 0, 0);
  if (on) {
    shadow = text();
    password = true;
    SetWindowTextA(h, maskedText(shadow).c_str());
  } else {
    password = false;
    SetWindowTextA(h, shadow.c_str());
    shadow.clear();
  }
  SendMessageA(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
  SendMessageA(h, EM_SETEVENTMASK, 0, mask);
}

void EditPane::applyFont() {
  if (!field_) return;
  FontDescription d;
  d.face = field_->textFont ? stringCView(field_->textFont) : kSystemFace;
  d.size = field_->textSize > 0 ? field_->textSize : 12;
  d.bold = field_->bold, d.italic = field_->italic, d.underline = field_->underline;
  void* old = font_;
  font_ = acquireFont(d);
  SendMessageA(control(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  releaseFont(old);
}

// The text colour is the default character format, and every character's
// in a plain field; the background colour is the control's own.
void EditPane::applyColors() {
  if (!field_) return;
  HWND h = control();
  CHARFORMATA f{};
  f.cbSize = sizeof f;
  f.dwMask = CFM_COLOR;
  const int32_t c = field_->textColor;
  f.crTextColor = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  SendMessageA(h, EM_SETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&f));
  if (!field_->styled) SendMessageA(h, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&f));
  const int32_t b = field_->backColor;
  const COLORREF back = RGB((b >> 16) & 0xFF, (b >> 8) & 0xFF, b & 0xFF);
  SendMessageA(h, EM_SETBKGNDCOLOR, 0, back);
  if (background_) DeleteObject(background_);
  background_ = CreateSolidBrush(back);
}

void EditPane::raiseTextChange() {
  if (inTextChange_ || !field_) return;
  Hold hold(this);
  inTextChange_ = true;
  raise(&field_->control.header, events::EditField_TextChange);
  inTextChange_ = false;
}

void EditPane::raiseSelChange() {
  if (inSelChange_ || !field_) return;
  Hold hold(this);
  inSelChange_ = true;
  raise(&field_->control.header, events::EditField_SelChange);
  inSelChange_ = false;
  if (field_) broadcastDataChanged(field_->selectionReceivers);
}

bool EditPane::raiseKeyDown(char ch) {
  if (!field_) return false;
  Object* o = &field_->control.header;
  void* h = findEventHandler(o, events::EditField_KeyDown);
  if (!h) return false;
  Hold hold(this);
  STRING key = stringMake(&ch, 1);
  if (eventTraceOn()) traceEvent(o, events::EditField_KeyDown, "\"" + std::string(1, ch) + "\"");
  const bool handled = uint8_t(callImage(h, o, key)) != 0;
  stringUnlock(key);
  return handled;
}

void EditPane::command(int32_t notification) {
  if (!field_) return;
  switch (notification) {
    case EN_CHANGE:
      raiseTextChange();
      break;
    case EN_SETFOCUS: {
      Hold hold(this);
      setFocus(this);
      if (field_) raise(&field_->control.header, events::EditField_GotFocus);
      break;
    }
    case EN_KILLFOCUS:
      raise(&field_->control.header, events::EditField_LostFocus);
      break;
    default:
      break;
  }
}

void EditPane::notify(void* header) {
  if (static_cast<NMHDR*>(header)->code == EN_SELCHANGE) raiseSelChange();
}

// The keys that never become characters (the page, arrow, Insert and
// Delete keys) reach KeyDown from the keyboard step.
bool EditPane::keyDown(int32_t key, int32_t, uint16_t modifiers) {
  const bool navigation = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
  if (!navigation) return false;
  return raiseKeyDown(keyCharacter(uint32_t(key), (modifiers & 0x0200) != 0));
}

// A press outside the client area is on the border or the scroll bar,
// which only the control's non-client handling moves.
bool EditPane::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  HWND h = control();
  if (!enabled || !h) return ControlPane::mouseDown(x, y, modifiers);
  POINT p = {x - rect.left, y - rect.top};
  RECT client;
  GetClientRect(h, &client);
  POINT origin = {0, 0};
  ClientToScreen(h, &origin);
  RECT window;
  GetWindowRect(h, &window);
  POINT inClient = {p.x - (origin.x - window.left), p.y - (origin.y - window.top)};
  if (PtInRect(&client, inClient)) return ControlPane::mouseDown(x, y, modifiers);
  POINT screen = {window.left + p.x, window.top + p.y};
  SendMessageA(h, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
  return pressConsumed;
}

bool EditPane::controlMessage(uint32_t m, uintptr_t wp, intptr_t lp, intptr_t& result) {
  HWND h = control();
  switch (m) {
    case WM_CHAR: {
      const auto ch = uint8_t(wp);
      if (raiseKeyDown(char(ch))) return true;
      if (!password || !field_) return false;
      CHARRANGE r;
      SendMessageA(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
      // Backspace and Delete were done at their key press; other control
      // characters but tab and line ends are commands (Ctrl+V and the
      // like) that insert nothing.
      if (ch < 32 && ch != '\t' && ch != '\r' && ch != '\n') return false;
      if (ch == kDeleteCharacter) return false;
      typeIntoShadow(shadow, r.cpMin, r.cpMax - r.cpMin, ch);
      if (ch < 32) return false;
      result = CallWindowProcA(reinterpret_cast<WNDPROC>(previousProcedure), h, WM_CHAR, WPARAM(kMaskCharacter), lp);
      return true;
    }
    case WM_KEYDOWN:
      InvalidateRect(h, nullptr, FALSE);
      // The control deletes at the key press, before any character
      // arrives: the shadow follows it here, while the selection still
      // says what goes.
      if (password && (wp == VK_BACK || wp == VK_DELETE)) {
        CHARRANGE r;
        SendMessageA(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
        if (wp == VK_DELETE && r.cpMin == r.cpMax) replaceInShadow(shadow, r.cpMin, 1, {});
        else typeIntoShadow(shadow, r.cpMin, r.cpMax - r.cpMin, wp == VK_BACK ? kBackspaceKey : kDeleteCharacter);
      }
      return false;
    case WM_CUT:
    case WM_COPY:
      return password;
    case WM_PASTE:
      // The shadow takes the clipboard's text as if typed.
      if (!password) return false;
      replaceSelection(clipboardText());
      return true;
    case WM_SETCURSOR:
      if (cursor) return false;
      SetCursor(LoadCursorA(nullptr, LOWORD(lp) == HTCLIENT ? IDC_IBEAM : IDC_ARROW));
      result = TRUE;
      return true;
    case WM_DESTROY:
      if (background_) DeleteObject(background_);
      background_ = nullptr;
      return false;
    default:
      return false;
  }
}

EditPane* openEditField(EditFieldObject* field, SubPane* parent) {
  if (!field || !parent || !loadRichEdit()) return nullptr;
  auto* pane = new EditPane(field, parent, field->control.bounds);
  WindowPane* top = parent->root();
  HWND host = top ? static_cast<HWND>(top->native) : nullptr;
  const Rect16& r = field->control.bounds;
  const DWORD style = WS_CHILD | (field->control.visible ? WS_VISIBLE : 0) | WS_TABSTOP |
                      (field->multiLine ? kMultiLineStyle : kSingleLineStyle);
  pane->native = CreateWindowExA(field->border ? WS_EX_CLIENTEDGE : 0, "RichEdit", "", style, r.left, r.top, r.width(),
                                 r.height(), host, nullptr, GetModuleHandleA(nullptr), nullptr);
  field->control.pane = pane;
  HWND h = pane->control();
  if (!h) return pane;
  if (!field->control.enabled) pane->setEnabled(false, false);
  subclassControl(pane);
  pane->applyFont();
  pane->applyColors();
  if (field->readOnly) SendMessageA(h, EM_SETREADONLY, TRUE, 0);
  if (field->limitText > 0) SendMessageA(h, EM_LIMITTEXT, WPARAM(field->limitText), 0);
  const std::string text = field->text ? std::string(stringCView(field->text), size_t(stringLength(field->text))) : "";
  if (field->password) {
    pane->password = true;
    pane->shadow = text;
    SetWindowTextA(h, maskedText(text).c_str());
  } else {
    SetWindowTextA(h, text.c_str());
  }
  SendMessageA(h, EM_SETEVENTMASK, 0, kEventMask);
  return pane;
}

namespace {

EditPane* editPaneOf(SubPane* p) { return dynamic_cast<EditPane*>(p); }

EditMenuState menuState(EditPane* e) {
  EditMenuState s;
  CHARRANGE r{};
  SendMessageA(e->control(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
  s.hasSelection = r.cpMin != r.cpMax;
  s.readOnly = e->field() && e->field()->readOnly;
  s.password = e->password;
  s.clipboardHasText = IsClipboardFormatAvailable(CF_TEXT);
  return s;
}

}  // namespace

bool editFieldMenuEnabling(SubPane* focus, EditMenuEnabling& enabling) {
  EditPane* e = editPaneOf(focus);
  if (!e || !e->field()) return false;
  enabling = editMenuEnabling(menuState(e));
  return true;
}

// The standard items first, so that the field's own EnableMenuItems can
// still change them.
void EditPane::enableMenus() {
  EditMenuEnabling enabling;
  if (!editFieldMenuEnabling(this, enabling)) return;
  if (enabling.cut) enableMenuItemsNamed("EditCut");
  if (enabling.copy) enableMenuItemsNamed("EditCopy");
  if (enabling.clear) enableMenuItemsNamed("EditClear");
  if (enabling.paste) enableMenuItemsNamed("EditPaste");
  Hold hold(this);
  raise(&field_->control.header, events::EditField_EnableMenuItems);
}

// The field's class's menu handlers come before the standard behaviour.
bool EditPane::menuCommand(Object* item) {
  if (!field_ || !item) return false;
  auto* menuItem = reinterpret_cast<const MenuItemObject*>(item);
  Hold hold(this);
  lockObject(&field_->control.header);
  const bool handled = runMenuHandlers(&field_->control.header, menuItem);
  unlockObject(&field_->control.header);
  if (handled) return true;
  const std::string_view name =
      menuItem->name ? std::string_view(stringCView(menuItem->name), size_t(stringLength(menuItem->name))) : "";
  const EditCommand command = editCommandOfItem(name);
  return command != EditCommand::kNone && editFieldMenuCommand(this, command);
}

bool editFieldMenuCommand(SubPane* focus, EditCommand command) {
  EditPane* e = editPaneOf(focus);
  if (!e || !e->field() || !editCommandAllowed(command, menuState(e))) return false;
  HWND h = e->control();
  switch (command) {
    case EditCommand::kCut:
      SendMessageA(h, WM_CUT, 0, 0);
      e->raiseTextChange();
      e->raiseSelChange();
      return true;
    case EditCommand::kCopy:
      SendMessageA(h, WM_COPY, 0, 0);
      return true;
    case EditCommand::kClear:
      e->replaceSelection("");
      return true;
    case EditCommand::kPaste:
      SendMessageA(h, WM_PASTE, 0, 0);
      return true;
    case EditCommand::kNone:
      return false;
  }
  return false;
}

}  // namespace zv
