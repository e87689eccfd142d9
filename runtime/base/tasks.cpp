#include "base/tasks.h"

#include "base/platform.h"

namespace zv {

namespace {
PeriodicTask* tasks;
PeriodicTask* walkNext;  // the task the running walk visits next
PeriodicTask* running;   // cleared if the running task destroys itself
uint32_t lastBackgroundMs;
bool backgroundRan;
ExitListItem* exitList;

// Whether tick a is not after tick b, in the 28-bit space that ticks wrap in.
bool notAfter(uint32_t a, uint32_t b) { return int32_t((b - a) << 4) >= 0; }
}  // namespace

PeriodicTask::PeriodicTask(uint32_t periodTicks) : next_(tasks), period_(periodTicks) { tasks = this; }

PeriodicTask::~PeriodicTask() {
  if (walkNext == this) walkNext = next_;
  if (running == this) running = nullptr;
  for (PeriodicTask** p = &tasks; *p; p = &(*p)->next_) {
    if (*p == this) {
      *p = next_;
      break;
    }
  }
}

// A task that never ran is due: its last-run tick 0 is no real moment.
bool PeriodicTask::due(uint32_t nowTick) const { return !ran_ || notAfter(lastRun_ + period_, nowTick); }

bool periodicTasksExist() { return tasks != nullptr; }

void runDueTasks(uint32_t nowMilliseconds) {
  const uint32_t now = ticksOf(nowMilliseconds);
  for (PeriodicTask* t = tasks; t; t = walkNext) {
    walkNext = t->next_;
    if (t->due(now)) {
      running = t;
      t->run();
      if (running == t) {
        t->lastRun_ = ticksOf(sys::milliseconds());
        t->ran_ = true;
      }
      running = nullptr;
    }
  }
  walkNext = nullptr;
}

int32_t millisecondsUntilDue(uint32_t nowMilliseconds) {
  if (!tasks) return -1;
  const uint32_t now = ticksOf(nowMilliseconds);
  int32_t best = INT32_MAX;
  for (PeriodicTask* t = tasks; t; t = t->next_) {
    if (t->due(now)) return 0;
    const uint32_t due = t->lastRun_ + t->period_;
    const int32_t ms = int32_t(((due - now) & 0x0FFFFFFF) << 4) - int32_t(nowMilliseconds & 15);
    if (ms < best) best = ms;
  }
  return best < 0 ? 0 : best;
}

void backgroundTask(uint32_t nowMilliseconds) {
  if (backgroundRan && nowMilliseconds == lastBackgroundMs) return;
  runDueTasks(nowMilliseconds);
  backgroundRan = true;
  lastBackgroundMs = nowMilliseconds;
}

ExitListItem::ExitListItem() : next_(exitList), linked_(true) { exitList = this; }

ExitListItem::~ExitListItem() { unlink(); }

void ExitListItem::unlink() {
  if (!linked_) return;
  for (ExitListItem** p = &exitList; *p; p = &(*p)->next_) {
    if (*p == this) {
      *p = next_;
      break;
    }
  }
  linked_ = false;
}

void destroyExitList() {
  while (ExitListItem* item = exitList) {
    item->unlink();
    item->destroyAtExit();
  }
}

}  // namespace zv
