// The Win32 side of windows and panes: the "ZVWindow" and "ZV_Pane" window
// classes and their procedures, the native windows of views, the mouse
// poll and the keyboard step of the event loop.
//
// The procedures only translate: each message becomes a call on the pane
// model, which decides what happens.
#pragma once
#include <windows.h>

#include "ui/controlpane.h"
#include "ui/runtimeview.h"

namespace zv {

// Registers the window classes and makes the pane model act on real
// windows.  Once per process, before the first window.
void installWin32Windows();

// Makes the view and native window of w: style from its Frame and title-bar
// flags, content rectangle from its bounds moved by its Placement, shown
// when Visible.  Null (after the report) for a Frame that is no kind.
RuntimeViewWindow* openWindow(WindowObject* w);
// The same with the kind code and placement given: window construction
// chooses them from the Frame.
RuntimeViewWindow* openWindow(WindowObject* w, int32_t kind, int32_t placement);

// MDI mode: the frame window with its MDI client, made once at start-up;
// document windows become its children from then on.  Closing the frame
// asks mayQuit and, when allowed, endLoop.
struct MdiQuit {
  bool (*mayQuit)() = nullptr;
  void (*endLoop)() = nullptr;
};
void createMdiFrame(const char* title, MdiQuit quit);
void finishMdiFrame();
HWND mdiFrameWindow();
HWND mdiClientWindow();

// Puts the runtime's procedure in front of a standard control's own (once),
// and takes it away again; destroying the pane's window does the latter.
void subclassControl(ControlPane* control);
void unsubclassControl(ControlPane* control);

// Gives a control pane its standard control: a child of its window's native
// window at the pane's rectangle, of class cls with style | WS_CHILD, shown
// when the pane is visible, and subclassed.  The handle, or null.
HWND openControlWindow(ControlPane* pane, const char* cls, DWORD style, DWORD exStyle = 0, const char* title = "");

// A child pane with a native "ZV_Pane" window.
SubPane* openPane(SubPane* parent, Rect16 rect);
// Gives a pane made elsewhere its "ZV_Pane" window, in its window's.
void openPaneWindow(SubPane* pane);

// The event loop's steps that belong to windows.
void updateWindows();
void pollMouse();
bool preTranslate(MSG* msg);
bool isImageWindow(HWND hwnd);
RuntimeViewWindow* viewOf(HWND hwnd);

}  // namespace zv
