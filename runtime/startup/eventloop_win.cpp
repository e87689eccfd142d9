#include "startup/eventloop.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>

#include "base/platform.h"
#include "base/tasks.h"
#include "comm/sockettransport.h"
#include "objects/cleanup.h"
#include "startup/runtimeinit.h"

namespace zv {

namespace {
EventLoopHooks hooks;
bool quitFlag;
bool quitting;
bool autoWaitCursor = true;

bool noWindowToWaitFor() { return !hooks.mdi && !(hooks.windowOpen && hooks.windowOpen()); }

// The shortcut matcher and the MDI system keys see a message first, here
// and in a socket's poll.
bool consumedBeforeDispatch(void* m) {
  MSG& msg = *static_cast<MSG*>(m);
  if (hooks.matchShortcut && hooks.matchShortcut(&msg)) return true;
  if (hooks.mdi && hooks.mdiClient) {
    HWND client = static_cast<HWND>(hooks.mdiClient());
    if (client && TranslateMDISysAccel(client, &msg)) return true;
  }
  return false;
}
const bool pollFilterSet = (setPollMessageFilter(consumedBeforeDispatch), true);

bool dispatchOne(MSG& msg) {
  if (msg.message == WM_QUIT) {
    quitFlag = true;
    return false;
  }
  if (hooks.noteInput) hooks.noteInput(&msg);
  if (hooks.trackMouse) hooks.trackMouse();
  if (consumedBeforeDispatch(&msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

// Step 2: fetch a message, waiting only when something could arrive and no
// periodic task is due sooner.
void fetchAndDispatch() {
  MSG msg;
  const bool captured = hooks.mouseCaptured && hooks.mouseCaptured();
  if (noWindowToWaitFor()) {
    // Nothing can wake a wait for good: the pass will end the loop.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) dispatchOne(msg);
    return;
  }
  // An open serial port is heard only by polling, so the wait is bounded.
  const int32_t pollWait = hooks.serialPollWait ? hooks.serialPollWait() : -1;
  if (periodicTasksExist() || captured || pollWait >= 0) {
    int32_t wait = millisecondsUntilDue(sys::milliseconds());
    if (pollWait >= 0 && (wait < 0 || wait > pollWait)) wait = pollWait;
    if (wait < 0 || (captured && wait > 16)) wait = 16;
    if (wait > 0 && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
      MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(wait), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) dispatchOne(msg);
    return;
  }
  const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    quitFlag = true;
    return;
  }
  dispatchOne(msg);
}

struct QuitVisit {
  enum { kCancelClose, kClose } what;
  bool refused = false;
};

BOOL CALLBACK visitWindow(HWND hwnd, LPARAM param) {
  auto* visit = reinterpret_cast<QuitVisit*>(param);
  if (!hooks.isImageWindow || !hooks.isImageWindow(hwnd)) return TRUE;
  if (visit->what == QuitVisit::kCancelClose) {
    if (hooks.cancelClose && hooks.cancelClose(hwnd)) {
      visit->refused = true;
      return FALSE;
    }
  } else if (hooks.closeWindow) {
    hooks.closeWindow(hwnd);
  }
  return TRUE;
}

void visitImageWindows(QuitVisit& visit) {
  EnumWindows(visitWindow, LPARAM(&visit));
  if (!visit.refused && hooks.mdi && hooks.mdiClient)
    if (HWND client = static_cast<HWND>(hooks.mdiClient())) EnumChildWindows(client, visitWindow, LPARAM(&visit));
}

// With ZV_STARTUP_TIMES set, the first pass reports on standard error how
// long the start-up took and RuntimeInit's part of it.
void reportStartupTimes() {
  if (!std::getenv("ZV_STARTUP_TIMES")) return;
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  const double total = double(ticks(now) - ticks(created)) * 1e-7;
  const double init = runtimeInitSeconds();
  std::fprintf(stderr, "startup: RuntimeInit %.3f ms of %.1f ms from process start to the first pass (%.2f%%)\n",
               init * 1e3, total * 1e3, total > 0 ? 100.0 * init / total : 0.0);
}

}  // namespace

EventLoopHooks& eventLoopHooks() { return hooks; }
bool quitRequested() { return quitFlag; }
void requestQuit() { quitFlag = true; }

void eventLoopPass() {
  static bool first = true;
  if (first) {
    first = false;
    reportStartupTimes();
  }
  if (hooks.updateWindows) hooks.updateWindows();
  fetchAndDispatch();
  if (hooks.destroyDeferred) hooks.destroyDeferred();
  if (hooks.focusIdle) hooks.focusIdle();
  if (hooks.pollSerialPorts) hooks.pollSerialPorts();
  if (noWindowToWaitFor()) quitFlag = true;
  runDueTasks(sys::milliseconds());
}

bool closeForQuit() {
  if (quitting) return false;
  quitting = true;
  // The handlers below are image code: an exception out of one must not
  // leave the application unable ever to quit again.
  CleanupScope scope([](void*) { quitting = false; }, nullptr);
  QuitVisit ask{QuitVisit::kCancelClose};
  visitImageWindows(ask);
  if (ask.refused) {
    quitting = false;
    return false;
  }
  if (hooks.applicationClose) hooks.applicationClose();
  QuitVisit close{QuitVisit::kClose};
  visitImageWindows(close);
  quitting = false;
  return true;
}

}  // namespace zv

using namespace zv;

extern "C" int RuntimeRun() {
  while (!quitFlag) eventLoopPass();
  while (hooks.windowOpen && hooks.windowOpen() && hooks.closeFirstWindow) hooks.closeFirstWindow();
  if (hooks.releaseSound) hooks.releaseSound();
  OleUninitialize();
  if (hooks.shutdownMovies) hooks.shutdownMovies();
  destroyExitList();
  return 0;
}

extern "C" int ApplicationQuit() {
  if (!closeForQuit()) return 0;
  if (hooks.raiseEndException) hooks.raiseEndException();
  // Nothing caught the end of the application: it ends here.
  destroyExitList();
  sys::endProcess();
}

extern "C" void RuntimeBackgroundTask() { backgroundTask(sys::milliseconds()); }

extern "C" void DisableAutoWaitCursor() { autoWaitCursor = false; }
