#include "objects/timer.h"

#include "objects/cleanup.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"

namespace zv {

namespace {
TimerObject* timers;
TimerSystem* testSystem;

TimerSystem& system() { return testSystem ? *testSystem : platformTimers(); }

bool isLive(const TimerObject* t) {
  for (const TimerObject* p = timers; p; p = p->nextTimer)
    if (p == t) return true;
  return false;
}

void arm(TimerObject* t, int32_t milliseconds) {
  t->armed = 1;
  system().start(t, uint32_t(milliseconds));
}

// The firing of a fast multiple timer: one Action call for each period that
// passed since the last tick (capped), then a re-arm aimed at the next
// period's boundary.  The last tick advances by whole periods, so the part
// of a period that had already passed is not lost at every firing and the
// timer keeps its rate over time.
void catchUp(TimerObject* t, void* action, uint32_t messageTime) {
  const int32_t period = t->period;
  const int32_t elapsed = int32_t(messageTime - t->lastTick);
  int32_t calls = elapsed > 0 ? elapsed / period : 0;
  uint32_t last = t->lastTick + uint32_t(calls) * uint32_t(period);
  if (calls > kMaxCatchUpCalls) {
    calls = kMaxCatchUpCalls;
    last = messageTime;
  }
  for (int32_t i = 0; i < calls; ++i) {
    callHandler(action, &t->header);
    if (t->mode != kTimerMultiple || t->period != period) break;
  }
  // A handler that changed the mode or the period has armed or stopped the
  // timer through the setters: what it set stands.
  if (t->mode == kTimerMultiple && t->period == period) {
    t->lastTick = last;
    const int32_t wait = int32_t(last + uint32_t(period) - system().now());
    arm(t, wait > 0 ? wait : period);
  }
}

void unlockTimer(void* t) { unlockObject(static_cast<Object*>(t)); }

bool nilTimer(const TimerObject* t) {
  if (t) return false;
  raiseNew("NilObjectException");
  return true;
}
}  // namespace

TimerSystem* setTimerSystem(TimerSystem* s) {
  TimerSystem* old = testSystem;
  testSystem = s;
  return old;
}

TimerObject* allTimers() { return timers; }

void constructTimer(Object* o, ClassRecord*) {
  auto* t = reinterpret_cast<TimerObject*>(o);
  system().prepare();
  t->lastTick = system().now();
  t->period = kDefaultTimerPeriod;
  t->armed = 0;
  t->nextTimer = timers;
  timers = t;
}

void destroyTimer(Object* o, ClassRecord*) {
  auto* t = reinterpret_cast<TimerObject*>(o);
  for (TimerObject** p = &timers; *p; p = &(*p)->nextTimer) {
    if (*p == t) {
      *p = t->nextTimer;
      break;
    }
  }
  if (t->armed) system().kill(t);
  t->armed = 0;
}

void timerFired(TimerObject* t, uint32_t messageTime) {
  // A message already queued when its timer was switched off or destroyed
  // finds it disarmed or gone.
  if (!isLive(t) || !t->armed) return;
  system().kill(t);
  void* action = findEventHandler(&t->header, events::Timer_Action);
  // The handler may drop the last reference to its timer; it stays alive
  // until the firing is over, even if an exception leaves the handler.
  lockObject(&t->header);
  CleanupScope scope(unlockTimer, t);
  if (t->mode != kTimerMultiple) {
    t->armed = 0;
    t->lastTick = messageTime;
    if (action) callHandler(action, &t->header);
  } else if (!action) {
    // Nothing to call: the timer is not armed again.
    t->armed = 0;
    t->lastTick = messageTime;
  } else if (t->period > kCatchUpPeriodLimit) {
    arm(t, t->period);
    t->lastTick = messageTime;
    callHandler(action, &t->header);
  } else {
    catchUp(t, action, messageTime);
  }
  unlockObject(&t->header);
}

}  // namespace zv

using namespace zv;

extern "C" int32_t timerModeGetter(TimerObject* t, int32_t) { return nilTimer(t) ? 0 : t->mode; }

extern "C" void timerModeSetter(TimerObject* t, int32_t, int32_t value) {
  if (nilTimer(t)) return;
  t->mode = int16_t(value);
  t->lastTick = system().now();
  if (t->mode != kTimerOff) {
    arm(t, t->period);
  } else if (t->armed) {
    system().kill(t);
    t->armed = 0;
  }
}

extern "C" int32_t timerPeriodGetter(TimerObject* t, int32_t) { return nilTimer(t) ? 0 : t->period; }

// An armed timer keeps its schedule: it is restarted with what is left of
// the new period, counted from its last arming or firing.
extern "C" void timerPeriodSetter(TimerObject* t, int32_t, int32_t value) {
  if (nilTimer(t)) return;
  t->period = value < 1 ? 1 : value;
  if (!t->armed || t->mode == kTimerOff) return;
  const int32_t remaining = t->period - int32_t(system().now() - t->lastTick);
  if (t->mode == kTimerMultiple) arm(t, remaining < 0 ? t->period : remaining);
  else arm(t, remaining < 1 ? 1 : remaining);
}
