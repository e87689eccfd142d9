/*
 * Wires the Win32 window, graphics, pane and menu layers into the hooks of the event loop,
 * start-up, window construction and menus. Most hooks are lambdas that turn the loop's untyped
 * handles into HWND, MSG and view objects. installWindowing must run before the loop relies on
 * these hooks. RuntimeShowModal then runs loop passes itself until the window goes away.
 */
#include "startup/windowing.h"

#include "controls/controlpanes_win.h"
#include "controls/plugincontrol.h"
#include "controls/windowconstruct.h"
#include "controls/windowgraphics_win.h"
#include "startup/eventloop.h"
#include "objects/classlist.h"
#include "startup/runtimeinit.h"
#include "ui/menubar.h"
#include "ui/menubar_win.h"
#include "ui/window_win.h"
#include "ui/windowservices.h"

namespace zv {

void installWindowing() {
  installWin32Windows();
  installGraphicsHooks();
  installPluginPanes();
  installControlPanes();
  installUiTraceNames();
  EventLoopHooks& h = eventLoopHooks();
  h.updateWindows = updateWindows;
  // The mouse counts as captured whenever some pane holds the capture.
  h.mouseCaptured = [] { return capturePane() != nullptr; };
  h.trackMouse = pollMouse;
  h.matchShortcut = [](void* msg) { return preTranslate(static_cast<MSG*>(msg)); };
  h.focusIdle = [] {
    // Only the pane that has the focus gets an idle call, and there is none when no pane has
    // focus.
    if (SubPane* f = focusPane()) f->idle();
  };
  h.windowOpen = [] { return firstView() != nullptr; };
  h.closeFirstWindow = [] {
    if (RuntimeViewWindow* v = firstView()) v->close();
  };
  h.isImageWindow = [](void* hwnd) { return isImageWindow(static_cast<HWND>(hwnd)); };
  h.cancelClose = [](void* hwnd) {
    RuntimeViewWindow* v = viewOf(static_cast<HWND>(hwnd));
    return v && v->cancelClose();
  };
  h.closeWindow = [](void* hwnd) {
    if (RuntimeViewWindow* v = viewOf(static_cast<HWND>(hwnd))) v->close();
  };
  h.mdiClient = [] { return static_cast<void*>(mdiClientWindow()); };
  startupHooks().createMdiFrame = [](STRING title) {
    // Creating the frame first marks the loop as MDI, and the frame gets the quit-by-closing and
    // end-the-loop actions.
    eventLoopHooks().mdi = true;
    createMdiFrame(stringCView(title), {closeForQuit, requestQuit});
  };
  startupHooks().finishMdiFrame = finishMdiFrame;
  constructionHooks().openView = [](WindowObject* w, int32_t kind, int32_t placement) { return openWindow(w, kind, placement); };
  installWin32Menus();
  startupHooks().buildMenuBar = [](const uint8_t* description, uint32_t length) {
    buildMenuBar(description, length, imageClass);
  };
  MenuHooks& menus = menuHooks();
  menus.application = applicationObject;
  menus.quitRequest = closeForQuit;
  menus.endLoop = requestQuit;
}

}  // namespace zv

// The window's Frame made it modal or not; this only keeps the caller
// waiting, a pass of the event loop at a time, until the window is closed
// or hidden (or the application quits, which closes it anyway).
extern "C" void RuntimeShowModal(zv::WindowObject* w) {
  using namespace zv;
  // A window object without a view has nothing to show, so the call returns at once.
  if (!w || !w->view) return;
  RuntimeShowWindow(w);
  // The lock is held across the wait, so the object can still be read after a loop pass closes its
  // window.
  lockObject(&w->header);
  while (w->view && w->visible && !quitRequested()) eventLoopPass();
  unlockObject(&w->header);
}
