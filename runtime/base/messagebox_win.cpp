// Message boxes, with the unattended mode of ZV_HEADLESS.
#include "base/messagebox.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zv {

bool headless() {
  // The environment is read once, on the first call. The variable counts only when it is present
  // and non-empty, so ZV_HEADLESS set to an empty value still shows boxes.
  static const bool on = [] {
    const char* v = std::getenv("ZV_HEADLESS");
    return v && *v;
  }();
  return on;
}

// The button that Enter would press: the style's n-th button.
static int defaultButton(unsigned type) {
  // Rows are indexed by the style value in MB_TYPEMASK (0 to 6) and columns by the default-button
  // number; 0 marks a button the style lacks.
  static const int buttons[][3] = {
      {IDOK, 0, 0},                    // MB_OK
      {IDOK, IDCANCEL, 0},             // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},    // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},         // MB_YESNOCANCEL
      {IDYES, IDNO, 0},                // MB_YESNO
      {IDRETRY, IDCANCEL, 0},          // MB_RETRYCANCEL
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
  };
  unsigned kind = type & MB_TYPEMASK;
  // An unknown style is treated as MB_OK.
  if (kind >= sizeof buttons / sizeof buttons[0]) kind = 0;
  // MB_DEFBUTTON2 gives n = 1, so MB_OKCANCEL | MB_DEFBUTTON2 answers IDCANCEL. A default past the
  // style's buttons, or MB_DEFBUTTON4 (n = 3), falls back to the first button.
  unsigned n = (type & MB_DEFMASK) >> 8;
  if (n > 2 || buttons[kind][n] == 0) n = 0;
  return buttons[kind][n];
}

static void writeLine(const char* caption, const char* text) {
  std::string line = "MessageBox";
  if (caption && *caption) line += std::string(" \"") + caption + "\"";
  line += ": ";
  for (const char* p = text ? text : ""; *p; ++p) {
    // Carriage returns are dropped and line feeds are written as a backslash and n, so each
    // message stays on one line.
    if (*p == '\r') continue;
    if (*p == '\n') line += "\\n";
    else line += *p;
  }
  line += '\n';
  DWORD written;
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // Without a usable standard-error handle the line is dropped silently.
  if (err && err != INVALID_HANDLE_VALUE) WriteFile(err, line.data(), DWORD(line.size()), &written, nullptr);
}

int messageBox(void* owner, const char* text, const char* caption, unsigned type) {
  if (headless()) {
    writeLine(caption, text);
    return defaultButton(type);
  }
  return MessageBoxA(static_cast<HWND>(owner), text, caption, type);
}

void showMessage(const char* text) { messageBox(nullptr, text, "Message", MB_OK | MB_ICONINFORMATION); }

}  // namespace zv
