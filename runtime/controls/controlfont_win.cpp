/*
 * Gives a native window a font handle and asks it to redraw.
 */
#include <windows.h>

#include "controls/controlfont.h"

namespace zv {

void platformSendFont(void* native, void* font) {
  SendMessageA(static_cast<HWND>(native), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace zv
