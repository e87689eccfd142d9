/*
 * Connects the platform-neutral menu model to Win32 menus. Win32Menus turns each NativeMenus call
 * into a Windows menu API call on an HMENU passed around as void*. installWin32Menus plugs that
 * object and the command, front-window, bar-built and detach hooks into the model. Outside MDI
 * mode, barWindow records the document window that carries the bar: takesMenuBar decides whether a
 * newly opened window should take it, menuBarWindowOpened records that window, and detachMenu
 * clears the record when it closes. attachBar puts a freshly built bar on the MDI frame when there
 * is one, and otherwise on barWindow.
 */
#include "ui/menubar_win.h"

#include "ui/menubar.h"
#include "ui/window_win.h"

namespace zv {

namespace {

// The window that carries the bar outside MDI mode.  When it closes, the
// next document window takes the bar, so that an application whose first
// window is gone still has its menus (and its Quit).
RuntimeViewWindow* barWindow;

// The document kinds, the only ones that carry the bar.
constexpr int32_t kDocumentKind = 0, kSecondDocumentKind = 8;

// Menu handles cross the NativeMenus seam as void*; this turns them back into the Win32 type.
HMENU asMenu(void* m) { return static_cast<HMENU>(m); }

// Positions are zero-based indexes into the menu (MF_BYPOSITION), except in commandText, which
// looks an item up by its command id.
class Win32Menus : public NativeMenus {
 public:
  void* createMenuBar() override { return CreateMenu(); }
  void* createPopup() override { return CreatePopupMenu(); }
  void destroy(void* m) override {
    if (m) DestroyMenu(asMenu(m));
  }
  // With MF_POPUP, the id argument carries the submenu handle, which makes `popup` this item's
  // submenu.
  void appendPopup(void* m, void* popup, const std::string& text) override {
    AppendMenuA(asMenu(m), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text.c_str());
  }
  void appendItem(void* m, uint32_t command, const std::string& text) override {
    AppendMenuA(asMenu(m), MF_STRING | MF_BYPOSITION, command, text.c_str());
  }
  void appendSeparator(void* m) override { AppendMenuA(asMenu(m), MF_SEPARATOR | MF_BYPOSITION, 0, nullptr); }
  // Only one kind of item is inserted: a separator takes precedence over a popup, and a popup over
  // a plain command.
  void insertItem(void* m, int32_t position, uint32_t command, const std::string& text, void* popup,
                  bool separator) override {
    if (separator) InsertMenuA(asMenu(m), UINT(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    else if (popup)
      InsertMenuA(asMenu(m), UINT(position), MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                  text.c_str());
    else InsertMenuA(asMenu(m), UINT(position), MF_BYPOSITION | MF_STRING, command, text.c_str());
  }
  // RemoveMenu rather than DeleteMenu: the submenu of an item made
  // invisible must outlive it, to come back with it.
  void removeItem(void* m, int32_t position) override { RemoveMenu(asMenu(m), UINT(position), MF_BYPOSITION); }
  // Disabled items are grayed rather than just disabled, so the user can see that they are off.
  void enableItem(void* m, int32_t position, bool enabled) override {
    EnableMenuItem(asMenu(m), UINT(position), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  void checkItem(void* m, int32_t position, bool checked) override {
    CheckMenuItem(asMenu(m), UINT(position), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
  void setItemText(void* m, int32_t position, const std::string& text) override {
    // SetMenuItemInfoA needs the structure zeroed and cbSize set, and MIIM_TYPE makes it replace
    // only the item's string.
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = const_cast<char*>(text.c_str());
    // TRUE makes `position` a zero-based index rather than a command id.
    SetMenuItemInfoA(asMenu(m), UINT(position), TRUE, &info);
  }
  // Opens the popup at the cursor. TPM_RETURNCMD makes the call return the chosen command id, or 0
  // if the menu is dismissed, instead of posting WM_COMMAND. With no window given, the active
  // window owns the popup.
  uint32_t track(void* popup, void* window) override {
    POINT p;
    GetCursorPos(&p);
    HWND owner = window ? static_cast<HWND>(window) : GetActiveWindow();
    return uint32_t(TrackPopupMenu(asMenu(popup), TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y, 0, owner, nullptr));
  }
  std::string commandText(void* popup, uint32_t command) override {
    char text[1024];
    // Copies at most 1023 characters plus the terminator; an id that is not found or has an empty
    // label gives an empty string.
    const int n = GetMenuStringA(asMenu(popup), command, text, sizeof text, MF_BYCOMMAND);
    return n > 0 ? std::string(text, size_t(n)) : std::string();
  }
};

// One instance for the process; installWin32Menus passes its address to setNativeMenus.
Win32Menus win32Menus;

// In MDI mode, the active MDI child is asked of the client window; otherwise the window carrying
// the bar is the front window. A view that is closing gives null, so no command reaches a window
// that is being torn down.
WindowObject* frontWindow() {
  RuntimeViewWindow* v = nullptr;
  if (HWND client = mdiClientWindow()) v = viewOf(HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)));
  else v = barWindow;
  return v && !v->viewClosing ? v->window : nullptr;
}

// In MDI mode the frame takes the bar. Otherwise it goes to the recorded window, if that window
// has a native handle, and if neither applies nothing is attached here.
void attachBar(void* bar) {
  if (HWND frame = mdiFrameWindow()) SetMenu(frame, asMenu(bar));
  else if (barWindow && barWindow->native) SetMenu(static_cast<HWND>(barWindow->native), asMenu(bar));
}

// Only the carrier's closing matters: its menu is taken off before the record is cleared, and the
// empty record lets takesMenuBar give the bar to the next document window.
void detachMenu(RuntimeViewWindow* view) {
  if (view != barWindow) return;
  if (view->native) SetMenu(static_cast<HWND>(view->native), nullptr);
  barWindow = nullptr;
}

}  // namespace

void installWin32Menus() {
  setNativeMenus(&win32Menus);
  // Keyboard shortcuts reach the same command path as menu clicks.
  shortcutActions().runMenuCommand = [](uint32_t command) { runMenuCommand(command, true); };
  menuHooks().frontWindow = frontWindow;
  menuHooks().barBuilt = attachBar;
  viewHooks().detachMenu = detachMenu;
}

// Example: while the first document window (kind 0) is open, a second kind-0 window gets false
// because barWindow is set, and in MDI mode every kind gets false.
bool takesMenuBar(int32_t kind) {
  return !barWindow && !mdiClientWindow() && (kind == kDocumentKind || kind == kSecondDocumentKind);
}

// Null while no bar has been built.
HMENU currentMenuBar() { return menuBar() ? asMenu(menuBar()->native) : nullptr; }

// The assignment is unconditional; only the caller's earlier takesMenuBar check keeps a second
// window from replacing the first.
void menuBarWindowOpened(RuntimeViewWindow* view) {
  barWindow = view;
  // Whoever installed what, the record must go with the window.
  viewHooks().detachMenu = detachMenu;
}

}  // namespace zv
