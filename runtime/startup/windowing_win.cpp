#include "startup/windowing.h"

#include "startup/eventloop.h"
#include "objects/classlist.h"
#include "startup/runtimeinit.h"
#include "ui/menubar.h"
#include "ui/menubar_win.h"
#include "ui/window_win.h"

namespace zv {

void installWindowing() {
  installWin32Windows();
  installUiTraceNames();
  EventLoopHooks& h = eventLoopHooks();
  h.updateWindows = updateWindows;
  h.mouseCaptured = [] { return capturePane() != nullptr; };
  h.trackMouse = pollMouse;
  h.matchShortcut = [](void* msg) { return preTranslate(static_cast<MSG*>(msg)); };
  h.focusIdle = [] {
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
    eventLoopHooks().mdi = true;
    createMdiFrame(stringCView(title), {closeForQuit, requestQuit});
  };
  startupHooks().finishMdiFrame = finishMdiFrame;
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
