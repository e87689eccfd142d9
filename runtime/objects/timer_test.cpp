/*
 * Tests the timer model against fake TimerSystems installed with setTimerSystem, so arming,
 * killing and the catch-up arithmetic run with no window system. FakeTimers keeps a clock that
 * moves only when a test adds to it and logs each start (with its delay) and kill as text. The
 * Action handler appends "action" to the same log, so a test can compare the whole ordered
 * sequence of one firing. RunningTimers records due times instead, so a loop can fire a timer once
 * its time has come. The fixture installs the fake in SetUp, restores the previous system in
 * TearDown and fails any test that leaves an object alive.
 */
#include "objects/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/builtins.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "text/string.h"

namespace {

using namespace zv;

// A clock that moves only when told to, and system timers that fire only
// when the test says the system would.
struct FakeTimers : TimerSystem {
  uint32_t clock = 100000;
  // Filled only by RunningTimers; FakeTimers leaves it empty.
  std::map<TimerObject*, uint32_t> pending;  // timer -> due time
  std::vector<std::string> log;

  uint32_t now() override { return clock; }
  // Records only the requested delay, so a test checks the wait the model computed, e.g. "start
  // 5".
  void start(TimerObject*, uint32_t ms) override { log.push_back("start " + std::to_string(ms)); }
  void kill(TimerObject*) override { log.push_back("kill"); }
};

// Records start as a due time too, for the tests that let time run.
struct RunningTimers : FakeTimers {
  // Keying by timer makes a second start replace the pending due time, as the header asks of
  // start.
  void start(TimerObject* t, uint32_t ms) override { pending[t] = clock + ms; }
  void kill(TimerObject* t) override { pending.erase(t); }
};

// Points at whichever fake is installed, so action can log into it; it is null outside a test.
FakeTimers* fake;
int actions;
std::function<void(TimerObject*)> onAction;

// Registered as TickTimer's Action handler: it counts calls, logs them in order with the starts
// and kills, then runs the test's onAction, which may change or release the timer in the middle of
// a firing.
void action(Object* o) {
  ++actions;
  if (fake) fake->log.push_back("action");
  if (onAction) onAction(reinterpret_cast<TimerObject*>(o));
}

struct Timers : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses()});
    fake = &fakeTimers;
    old = setTimerSystem(&fakeTimers);
    actions = 0;
    onAction = nullptr;
    // Baseline for TearDown's check that every timer a test made was released.
    live = liveObjectCount();
  }
  void TearDown() override {
    setTimerSystem(old);
    fake = nullptr;
    onAction = nullptr;
    EXPECT_EQ(liveObjectCount(), live) << "objects left alive";
  }

  // A Timer of a class of the image's that handles Action, or of the
  // built-in class itself.
  TimerObject* newTimer(bool withAction = true) {
    // The static lambda runs on the first call only, so every test shares one TickTimer class;
    // instanceSize 52 matches the TimerObject layout checked in the header.
    static ClassRecord* handled = [] {
      ClassRecord* c = newClassRecord();
      c->name = stringFromText("TickTimer");
      c->super = builtinClass("Timer");
      c->instanceSize = 52;
      addEventHandler(c, stringFromText("Action"), 0, reinterpret_cast<void*>(action));
      return c;
    }();
    // Without a handler the timer is of the built-in class, for the test of multiple mode with no
    // Action.
    return reinterpret_cast<TimerObject*>(createObject(withAction ? handled : builtinClass("Timer")));
  }
  // Returns the log and empties it; tests call it after setup to drop the arming's "start" so
  // their expectations begin at the firing.
  std::vector<std::string> takeLog() {
    std::vector<std::string> l;
    l.swap(fake->log);
    return l;
  }
  // Swaps in another fake for one test; TearDown still restores the system saved in SetUp.
  void use(FakeTimers& f) {
    fake = &f;
    setTimerSystem(&f);
  }

  FakeTimers fakeTimers;
  TimerSystem* old = nullptr;
  int32_t live = 0;
};

using Log = std::vector<std::string>;

// Each construction pushes onto the front of the list, so b comes before a; unlinking happens when
// the last reference goes.
TEST_F(Timers, NewTimerIsOffWithTheDefaultPeriodAndFirstInTheList) {
  TimerObject* a = newTimer();
  TimerObject* b = newTimer();
  EXPECT_EQ(timerModeGetter(a, 0), kTimerOff);
  EXPECT_EQ(timerPeriodGetter(a, 0), 1000);
  EXPECT_EQ(a->armed, 0);
  EXPECT_EQ(a->lastTick, fake->clock);
  EXPECT_EQ(allTimers(), b);
  EXPECT_EQ(b->nextTimer, a);
  // This is the only reference, so destroyTimer runs and unlinks a.
  unlockObject(&a->header);
  EXPECT_EQ(allTimers(), b);
  EXPECT_EQ(b->nextTimer, nullptr);
  unlockObject(&b->header);
  EXPECT_EQ(allTimers(), nullptr);
}

TEST_F(Timers, PeriodIsAtLeastOne) {
  TimerObject* t = newTimer();
  const struct {
    int32_t set, stored;
  } cases[] = {{0, 1}, {-5, 1}, {INT32_MIN, 1}, {1, 1}, {30, 30}, {54, 54}, {100000, 100000}};
  for (auto c : cases) {
    timerPeriodSetter(t, 0, c.set);
    EXPECT_EQ(timerPeriodGetter(t, 0), c.stored) << c.set;
  }
  EXPECT_EQ(takeLog(), Log{}) << "an unarmed timer starts nothing";
  unlockObject(&t->header);
}

TEST_F(Timers, ModeArmsWithThePeriodAndOffKillsOnlyAnArmedTimer) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 250);
  // A timer that was never armed has nothing to kill.
  timerModeSetter(t, 0, kTimerOff);
  EXPECT_EQ(takeLog(), Log{});
  // The 7 ms shows that setting the mode resets lastTick to the current clock.
  fake->clock += 7;
  timerModeSetter(t, 0, kTimerSingle);
  EXPECT_EQ(t->lastTick, fake->clock);
  EXPECT_EQ(t->armed, 1);
  timerModeSetter(t, 0, kTimerOff);
  EXPECT_EQ(t->armed, 0);
  EXPECT_EQ(takeLog(), (Log{"start 250", "kill"}));
  unlockObject(&t->header);
  // destroyTimer kills only an armed timer.
  EXPECT_EQ(takeLog(), Log{}) << "nothing left to kill";
}

TEST_F(Timers, SingleTimerCallsActionOnceAndDisarms) {
  TimerObject* t = newTimer();
  timerModeSetter(t, 0, kTimerSingle);
  takeLog();
  timerFired(t, fake->clock + 1000);
  // timerFired kills the system timer before calling Action.
  EXPECT_EQ(takeLog(), (Log{"kill", "action"}));
  EXPECT_EQ(t->armed, 0);
  // armed is 0 now, so timerFired returns before looking for a handler.
  timerFired(t, fake->clock + 2000);  // a late message of the same timer
  EXPECT_EQ(actions, 1);
  unlockObject(&t->header);
}

TEST_F(Timers, FastTimerCatchesUpOnThePeriodsItMissed) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 10);
  timerModeSetter(t, 0, kTimerMultiple);
  const uint32_t armedAt = fake->clock;
  takeLog();
  // Traced: elapsed 55, period 10, so 5 calls and last = armedAt + 50; wait = armedAt + 60 -
  // (armedAt + 55) = 5.
  fake->clock = armedAt + 55;
  timerFired(t, armedAt + 55);
  EXPECT_EQ(actions, 5);
  // Re-armed for the next boundary of the period after the five handled,
  // which keeps the 5 ms already run into the sixth.
  EXPECT_EQ(takeLog(), (Log{"kill", "action", "action", "action", "action", "action", "start 5"}));
  EXPECT_EQ(t->lastTick, armedAt + 50);
  EXPECT_EQ(t->armed, 1);
  unlockObject(&t->header);
}

TEST_F(Timers, CatchUpIsCappedAfterALongStall) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 1);
  timerModeSetter(t, 0, kTimerMultiple);
  // With period 1, 3,600,000 periods passed, over the cap of 32: calls become 32 and lastTick
  // jumps to the message time, so the wait is 1.
  fake->clock += 3600 * 1000;  // the machine slept an hour
  timerFired(t, fake->clock);
  EXPECT_EQ(actions, kMaxCatchUpCalls);
  EXPECT_EQ(t->lastTick, fake->clock) << "the backlog is dropped";
  EXPECT_EQ(fake->log.back(), "start 1");
  unlockObject(&t->header);
}

TEST_F(Timers, EarlyFiringOfAFastTimerCallsNothingAndWaitsForTheBoundary) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 20);
  timerModeSetter(t, 0, kTimerMultiple);
  takeLog();
  // 12 ms into a 20 ms period: 12 / 20 gives no calls, lastTick stays at the arming, and the wait
  // is 20 - 12 = 8.
  fake->clock += 12;
  timerFired(t, fake->clock);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(takeLog(), (Log{"kill", "start 8"}));
  unlockObject(&t->header);
}

TEST_F(Timers, SlowTimerIsReArmedBeforeItsAction) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 55);
  timerModeSetter(t, 0, kTimerMultiple);
  takeLog();
  // Period 55 is above the limit 54, so the timer is re-armed with its full period before one
  // call, and lastTick becomes the message time.
  fake->clock += 500;  // late, but slow timers do not catch up
  timerFired(t, fake->clock);
  EXPECT_EQ(takeLog(), (Log{"kill", "start 55", "action"}));
  EXPECT_EQ(t->lastTick, fake->clock);
  unlockObject(&t->header);
}

TEST_F(Timers, MultipleModeWithoutHandlerArmsOnce) {
  TimerObject* t = newTimer(false);
  timerPeriodSetter(t, 0, 10);
  timerModeSetter(t, 0, kTimerMultiple);
  takeLog();
  fake->clock += 10;
  // No Action handler in multiple mode: the firing kills and disarms, and nothing starts again.
  timerFired(t, fake->clock);
  EXPECT_EQ(takeLog(), Log{"kill"});
  EXPECT_EQ(t->armed, 0);
  unlockObject(&t->header);
  EXPECT_EQ(takeLog(), Log{}) << "not armed: nothing to kill";
}

TEST_F(Timers, HandlerThatChangesTheTimerStopsTheCatchUp) {
  const struct {
    const char* what;
    std::function<void(TimerObject*)> change;
    Log tail;
    int32_t armed;
  } cases[] = {
      {"switches it off", [](TimerObject* t) { timerModeSetter(t, 0, kTimerOff); }, Log{"action", "kill"}, 0},
      {"makes it single", [](TimerObject* t) { timerModeSetter(t, 0, kTimerSingle); }, Log{"action", "start 10"}, 1},
      // 40 ms since the last tick is already past the new period of 30.
      {"changes the period", [](TimerObject* t) { timerPeriodSetter(t, 0, 30); }, Log{"action", "start 30"}, 1},
  };
  // For each case, 40 ms at period 10 would make four catch-up calls; the handler's change after
  // the first stops them, and the setter's own arming or killing is the last log entry. For the
  // period case remaining = 30 - 40 < 0, so the multiple timer is armed with the full 30.
  for (const auto& c : cases) {
    TimerObject* t = newTimer();
    timerPeriodSetter(t, 0, 10);
    timerModeSetter(t, 0, kTimerMultiple);
    takeLog();
    actions = 0;
    onAction = c.change;
    fake->clock += 40;
    timerFired(t, fake->clock);
    onAction = nullptr;
    Log expected{"kill"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(takeLog(), expected) << c.what;
    EXPECT_EQ(actions, 1) << c.what;
    EXPECT_EQ(t->armed, c.armed) << c.what;
    unlockObject(&t->header);
    takeLog();
  }
}

TEST_F(Timers, PeriodChangeOfAnArmedTimerKeepsItsSchedule) {
  const struct {
    int16_t mode;
    int32_t elapsed, newPeriod;
    const char* start;
  } cases[] = {
      {kTimerSingle, 300, 500, "start 200"},  // the rest of the new period
      {kTimerSingle, 0, 500, "start 500"},
      {kTimerSingle, 300, 100, "start 1"},    // already due: at once
      {kTimerSingle, 300, 300, "start 1"},
      {kTimerMultiple, 300, 500, "start 200"},
      {kTimerMultiple, 300, 100, "start 100"},  // overdue: one new period
  };
  for (auto c : cases) {
    TimerObject* t = newTimer();
    // Setting the mode sets lastTick to the clock, so elapsed is counted from here.
    timerModeSetter(t, 0, c.mode);
    takeLog();
    fake->clock += uint32_t(c.elapsed);
    timerPeriodSetter(t, 0, c.newPeriod);
    EXPECT_EQ(takeLog(), Log{c.start}) << c.mode << " " << c.elapsed << " " << c.newPeriod;
    EXPECT_EQ(t->armed, 1);
    unlockObject(&t->header);
    takeLog();
  }
}

TEST_F(Timers, DestroyedTimerIsKilledAndItsLateMessageIgnored) {
  TimerObject* t = newTimer();
  timerModeSetter(t, 0, kTimerMultiple);
  takeLog();
  // Dropping the last reference destroys the timer, which kills its armed system timer.
  unlockObject(&t->header);
  EXPECT_EQ(takeLog(), Log{"kill"});
  timerFired(t, fake->clock + 1000);  // compares the address only
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(takeLog(), Log{});
}

TEST_F(Timers, HandlerMayReleaseItsOwnTimer) {
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 10);
  timerModeSetter(t, 0, kTimerMultiple);
  // The lock timerFired takes keeps the timer alive through all three calls (30 ms at period 10);
  // its unlock at the end of the firing destroys it, which leaves the list empty.
  onAction = [](TimerObject* self) {
    if (actions == 1) unlockObject(&self->header);  // the last reference but the firing's
  };
  fake->clock += 30;
  timerFired(t, fake->clock);  // the timer outlives the firing, then goes
  EXPECT_EQ(actions, 3);
  EXPECT_EQ(allTimers(), nullptr);
}

TEST_F(Timers, NilTimerRaises) {
  std::vector<std::string> raised;
  static std::vector<std::string>* sink;
  sink = &raised;
  // The hook records its third argument, here the exception class name, and returns, so the
  // nil-checked accessors go on to their own returns.
  AssertionHook previous = setAssertionHook([](int, int, const char* file, int) { sink->push_back(file); });
  timerModeSetter(nullptr, 0, 1);
  EXPECT_EQ(timerPeriodGetter(nullptr, 0), 0);
  setAssertionHook(previous);
  EXPECT_EQ(raised, (std::vector<std::string>{"NilObjectException", "NilObjectException"}));
}

// Ten seconds of a 10 ms timer on a system whose timers fire late, at the
// next 16 ms tick of its clock: the catch-up and the re-arm keep the rate.
TEST_F(Timers, FastTimerKeepsItsRateOnACoarseSystemClock) {
  // Due times are recorded here, so the loop below fires only when the model's wait has run out.
  RunningTimers system;
  use(system);
  TimerObject* t = newTimer();
  timerPeriodSetter(t, 0, 10);
  timerModeSetter(t, 0, kTimerMultiple);
  const uint32_t start = system.clock;
  // Each 16 ms step fires if the due time has passed, e.g. due at +10, fired at +16 with one call
  // and re-armed for 4 ms; the next firing at +32 makes two calls, so about one call per 10 ms
  // holds and 10 absorbs the part-period at either end.
  while (system.clock - start < 10000) {
    system.clock += 16;
    auto due = system.pending.find(t);
    if (due != system.pending.end() && int32_t(system.clock - due->second) >= 0) timerFired(t, system.clock);
  }
  EXPECT_NEAR(actions, 1000, 10);
  unlockObject(&t->header);
}

}  // namespace
