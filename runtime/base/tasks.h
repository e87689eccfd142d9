// Periodic tasks and the exit list.
//
// A periodic task runs from the event loop (and from RuntimeBackgroundTask)
// whenever its period has passed since it last ran.  Ticks are the system
// millisecond count divided by 16.  Plug-in controls' idle processing and the
// progress bar's animation are tasks.
//
// The exit list holds runtime-owned things that must be destroyed when the
// application ends, however it ends.
#pragma once
#include <cstdint>

namespace zv {

inline uint32_t ticksOf(uint32_t milliseconds) { return milliseconds >> 4; }

class PeriodicTask {
 public:
  explicit PeriodicTask(uint32_t periodTicks);  // pushed on the front of the list
  virtual ~PeriodicTask();                      // unlinks
  virtual void run() = 0;

  uint32_t period() const { return period_; }
  uint32_t lastRun() const { return lastRun_; }

 private:
  friend void runDueTasks(uint32_t);
  friend int32_t millisecondsUntilDue(uint32_t);
  bool due(uint32_t nowTick) const;
  PeriodicTask* next_;
  uint32_t lastRun_ = 0;
  bool ran_ = false;
  uint32_t period_;
};

bool periodicTasksExist();
// Runs, in list order, every task whose last run plus period is not after
// the tick of now; its last run is then read afresh from the clock.
void runDueTasks(uint32_t nowMilliseconds);
// Milliseconds until the first task is due (0 if one is due now), or -1
// when there are no tasks.
int32_t millisecondsUntilDue(uint32_t nowMilliseconds);

// RuntimeBackgroundTask's work: runs the due tasks unless it already did in
// this same millisecond.
void backgroundTask(uint32_t nowMilliseconds);

class ExitListItem {
 public:
  ExitListItem();           // pushed on the front of the exit list
  virtual ~ExitListItem();  // unlinks
  // Called once at shutdown, after the item has been unlinked.
  virtual void destroyAtExit() = 0;

 private:
  friend void destroyExitList();
  void unlink();
  ExitListItem* next_ = nullptr;
  bool linked_ = false;
};

// Destroys every item of the exit list, from its head until it is empty.
void destroyExitList();

}  // namespace zv
