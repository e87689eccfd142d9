#include <windows.h>

#include "objects/timer.h"

namespace zv {

namespace {

const char kTimerWindowClass[] = "ZVTimer";

// The system hands each firing to this routine, with the Timer's address as
// the timer's identifier and the time of the message.
void CALLBACK timerRoutine(HWND, UINT, UINT_PTR id, DWORD time) {
  timerFired(reinterpret_cast<TimerObject*>(id), uint32_t(time));
}

class WindowTimers : public TimerSystem {
 public:
  uint32_t now() override { return uint32_t(GetTickCount()); }
  void prepare() override {
    if (window_) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kTimerWindowClass;
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, kTimerWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
  }
  void start(TimerObject* t, uint32_t milliseconds) override {
    SetTimer(window_, reinterpret_cast<UINT_PTR>(t), milliseconds, timerRoutine);
  }
  void kill(TimerObject* t) override { KillTimer(window_, reinterpret_cast<UINT_PTR>(t)); }
  HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
};

WindowTimers windowTimers;

}  // namespace

TimerSystem& platformTimers() { return windowTimers; }

}  // namespace zv
