/*
 * Runs timers against the real Windows timers: a Timer's system timer routine is reached only when
 * the test thread dispatches its messages. pumpOne blocks in GetMessageA for the next message of
 * the thread and dispatches it, so each test pumps until the handler's count, or an object's
 * reference count, shows that the firing happened. The last test uses the same pump for a finished
 * thread's release.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "objects/thread.h"
#include "objects/timer.h"
#include "text/string.h"

namespace {

using namespace zv;

int actions;
void action(Object*) { ++actions; }

BOOL CALLBACK countTimerWindow(HWND hwnd, LPARAM count) {
  char name[32];
  // Called for each window of the thread: counts those of the timer window class, and TRUE keeps
  // the enumeration going.
  if (GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, "ZVTimer") == 0) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

void pumpOne() {
  MSG msg;
  // GetMessageA returns 0 for WM_QUIT and -1 on failure; only a positive result is dispatched.
  if (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
}

struct WindowTimers : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses()});
    actions = 0;
  }
  TimerObject* newTimer() {
    static ClassRecord* c = [] {
      ClassRecord* r = newClassRecord();
      r->name = stringFromText("PumpTimer");
      r->super = builtinClass("Timer");
      r->instanceSize = 52;
      addEventHandler(r, stringFromText("Action"), 0, reinterpret_cast<void*>(action));
      return r;
    }();
    return reinterpret_cast<TimerObject*>(createObject(c));
  }
};

TEST_F(WindowTimers, TimersShareOneHiddenWindow) {
  TimerObject* a = newTimer();
  TimerObject* b = newTimer();
  int windows = 0;
  // Two timers yet one window: prepare creates the window only while none exists.
  EnumThreadWindows(GetCurrentThreadId(), countTimerWindow, LPARAM(&windows));
  EXPECT_EQ(windows, 1);
  HWND w = FindWindowA("ZVTimer", nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(IsWindowVisible(w));
  unlockObject(&b->header);
  unlockObject(&a->header);
}

TEST_F(WindowTimers, SystemTimerFiresTheAction) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 1);
  timerModeSetter(t, 0, kTimerSingle);
  while (actions == 0) pumpOne();
  EXPECT_EQ(t->armed, 0);
  unlockObject(&t->header);
}

TEST_F(WindowTimers, MultipleTimerKeepsFiringUntilSwitchedOff) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 5);
  timerModeSetter(t, 0, kTimerMultiple);
  while (actions < 10) pumpOne();
  timerModeSetter(t, 0, kTimerOff);
  EXPECT_EQ(t->armed, 0);
  unlockObject(&t->header);
}

// A finished thread's reference comes back through the main thread's
// messages, not from the worker.
TEST_F(WindowTimers, FinishedThreadIsReleasedByDispatch) {
  auto* t = reinterpret_cast<ThreadObject*>(createObject(builtinClass("Thread")));
  threadRun(t);
  EXPECT_NE(threadID(t), 0u);
  while (t->header.refCount > 1) pumpOne();
  unlockObject(&t->header);
}

}  // namespace
