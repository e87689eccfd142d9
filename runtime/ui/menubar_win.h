// The Win32 side of menus: native menus behind the model's seam, and the
// window that carries the menu bar (the first document window outside MDI
// mode; the MDI frame in MDI mode, whichever of frame and bar comes first).
#pragma once
#include <windows.h>

#include "ui/runtimeview.h"

namespace zv {

// Makes the menu model act on real menus and routes menu commands to it.
// Once per process.
void installWin32Menus();

// Outside MDI mode the first window of kind 0 or 8 carries the bar, built
// or still to come.  Once that window exists, menuBarWindowOpened records
// it.
bool takesMenuBar(int32_t kind);
HMENU currentMenuBar();
void menuBarWindowOpened(RuntimeViewWindow* view);

}  // namespace zv
