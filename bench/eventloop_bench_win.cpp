// An idle application with one periodic task of 10 ticks (a plug-in
// control's idle processing): the event loop must sleep between runs.
#include <windows.h>

#include <cstdio>

#include "base/tasks.h"
#include "idle_win.h"

namespace {

struct IdleTask : zv::PeriodicTask {
  IdleTask() : PeriodicTask(10) {}
  void run() override { ++runs; }
  int runs = 0;
};

}  // namespace

int main() {
  zv::eventLoopHooks().windowOpen = [] { return true; };
  IdleTask task;
  const bench::IdleRun idle = bench::runIdle();
  std::printf("event loop: idle with one 10-tick task: %.1f s, task ran %d times, processor %.2f%% of one core "
              "(want < 2%%)\n",
              idle.wall, task.runs, idle.percent());
  return 0;
}
