// Timer: the language's timers over the window system's timers.
//
// Every Timer is one system timer of a single hidden window, identified by
// the Timer object's address.  This file keeps the model: the modes, the
// period rules, and the arithmetic of a firing (re-arming and the catch-up
// of a fast timer whose firings the system's coarse resolution swallowed).
// It asks the layer below only for a clock and for starting and killing a
// system timer (TimerSystem), so the arithmetic runs under a fake clock in
// the native tests; timer_win.cpp is the real one.
//
// Timers and their Action handlers are the main thread's.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

enum TimerMode : int16_t { kTimerOff = 0, kTimerSingle = 1, kTimerMultiple = 2 };

struct TimerObject {
  Object header;
  TimerObject* nextTimer;  // every live timer, newest first
  int16_t mode;
  int16_t modePad;
  int32_t period;     // milliseconds, never below 1
  uint32_t lastTick;  // system milliseconds of the last arming or firing
  int32_t armed;
  int32_t reserved[2];
};
static_assert(sizeof(void*) != 4 || sizeof(TimerObject) == 52, "images compile field offsets against this layout");

constexpr int32_t kDefaultTimerPeriod = 1000;
// Periods up to this are re-armed after their Action calls, with catch-up;
// longer ones are re-armed before their single call.
constexpr int32_t kCatchUpPeriodLimit = 54;
// A fast timer catches up at most this many periods in one firing: after the
// machine slept, a 1 ms timer would otherwise call Action thousands of times
// at once.  Periods beyond the cap are dropped.
constexpr int32_t kMaxCatchUpCalls = 32;

class TimerSystem {
 public:
  virtual ~TimerSystem() = default;
  virtual uint32_t now() = 0;  // system milliseconds
  // Called when a Timer is constructed: the place to make the shared window.
  virtual void prepare() {}
  // Starts (or restarts, replacing the pending one) t's system timer.
  virtual void start(TimerObject* t, uint32_t milliseconds) = 0;
  virtual void kill(TimerObject* t) = 0;
};

// The platform's timers (none in the native build: nothing dispatches
// messages there), unless a test has put its own in place.
TimerSystem& platformTimers();
TimerSystem* setTimerSystem(TimerSystem* system);  // null restores the platform's

// The system timer identified by t fired, with the time of its message.  An
// identifier that is no live Timer (a message queued before its timer was
// destroyed) is ignored.
void timerFired(TimerObject* t, uint32_t messageTime);

// The live timers, newest first.
TimerObject* allTimers();

void constructTimer(Object* o, ClassRecord*);
void destroyTimer(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
int32_t timerModeGetter(zv::TimerObject* t, int32_t parameter);
void timerModeSetter(zv::TimerObject* t, int32_t parameter, int32_t value);
int32_t timerPeriodGetter(zv::TimerObject* t, int32_t parameter);
void timerPeriodSetter(zv::TimerObject* t, int32_t parameter, int32_t value);
}
