// The system services that show something or ask the shell: the message
// box, the beep, URLs, the command line, the standard cursors and the colour
// dialog.
#include <windows.h>

#include "base/messagebox.h"
#include "objects/builtins.h"
#include "system/systemhooks.h"
#include "system/systemservices.h"
#include "system/url.h"

using namespace zv;

namespace {

// One object per standard cursor, made on first use and kept.
Object* standardCursor(Object*& slot, LPCSTR id) {
  if (!slot) {
    auto* c = reinterpret_cast<MouseCursorObject*>(createObject(builtinClass("MouseCursor")));
    if (!c) return nullptr;
    c->handle = LoadCursorA(nullptr, id);
    slot = &c->header;
  }
  lockObject(slot);
  return slot;
}
Object* arrowCursor;
Object* iBeamCursor;
Object* watchCursor;

void openUrl(STRING text) {
  const std::string url(stringCView(text), size_t(stringLength(text)));
  if (isOpenableUrl(url)) ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace

extern "C" void RuntimeMsgBox(STRING text) {
  messageBox(messageBoxOwner(), stringCView(text), messageBoxCaption().c_str(), MB_OK | MB_ICONINFORMATION);
}

extern "C" void RuntimeBeep() { MessageBeep(0); }

extern "C" void GlobalShowURL(STRING text) { openUrl(text); }
extern "C" void RuntimeShowURL(void*, STRING text) { openUrl(text); }

extern "C" STRING win32getCommandLine() { return stringFromText(GetCommandLineA()); }

extern "C" Object* getArrowCursor() { return standardCursor(arrowCursor, IDC_ARROW); }
extern "C" Object* getIBeamCursor() { return standardCursor(iBeamCursor, IDC_IBEAM); }
extern "C" Object* getWatchCursor() { return standardCursor(watchCursor, IDC_WAIT); }

// The application's cursor takes effect at once; nil is the arrow.
extern "C" void appMouseCursorSetter(Object*, int32_t, MouseCursorObject* cursor) {
  HCURSOR h = cursor && cursor->handle ? static_cast<HCURSOR>(cursor->handle) : LoadCursorA(nullptr, IDC_ARROW);
  SetCursor(h);
}

// Files on this system have no resource fork.
extern "C" Object* appResourceForkGetter(Object*, int32_t) { return nullptr; }

// The system's colour chooser, starting from *color; true with the chosen
// colour stored back, false when the user cancels.
extern "C" uint8_t selectColor(int32_t* color, STRING) {
  if (!color) return false;
  static COLORREF custom[16];
  const uint32_t rgb = uint32_t(*color);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = static_cast<HWND>(messageBoxOwner());
  cc.rgbResult = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  // Only a positive answer is a choice: a dialog that could not be made
  // answers -1, which is no colour.
  if (ChooseColorA(&cc) <= 0) return false;
  *color = int32_t((uint32_t(GetRValue(cc.rgbResult)) << 16) | (uint32_t(GetGValue(cc.rgbResult)) << 8) |
                   GetBValue(cc.rgbResult));
  return true;
}
