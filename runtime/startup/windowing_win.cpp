#include "startup/windowing.h"

#include "controls/plugincontrol.h"
#include "controls/windowgraphics_win.h"
#include "startup/eventloop.h"
#include "startup/runtimeinit.h"
#include "ui/window_win.h"

namespace zv {

void installWindowing() {
  installWin32Windows();
  installGraphicsHooks();
  installPluginPanes();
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
}

}  // namespace zv
