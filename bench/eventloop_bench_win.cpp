// An idle application with one periodic task of 10 ticks (a plug-in
// control's idle processing): the event loop must sleep between runs.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/tasks.h"
#include "startup/eventloop.h"

namespace {

// Under Wine the process's times come from Linux: /proc/self/stat through
// the Z: drive (user and system time in 1/100 s, fields 14 and 15).
double cpuSecondsFromLinux() {
  FILE* f = std::fopen("Z:\\proc\\self\\stat", "r");
  if (!f) return -1;
  char line[1024] = {};
  std::fgets(line, sizeof line, f);
  std::fclose(f);
  const char* p = std::strrchr(line, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  // After the command's closing parenthesis: fields 3 to 13, then 14 and 15.
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
  return double(utime + stime) / 100.0;
}

double cpuSeconds() {
  const double linux = cpuSecondsFromLinux();
  if (linux >= 0) return linux;
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto s = [](FILETIME f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7; };
  return s(kernel) + s(user);
}

struct IdleTask : zv::PeriodicTask {
  IdleTask() : PeriodicTask(10) {}
  void run() override {
    ++runs;
    if (GetTickCount() - start >= 10000) zv::requestQuit();
  }
  DWORD start = GetTickCount();
  int runs = 0;
};

}  // namespace

int main() {
  zv::eventLoopHooks().windowOpen = [] { return true; };
  IdleTask task;
  const double cpu0 = cpuSeconds();
  const DWORD wall0 = GetTickCount();
  RuntimeRun();
  const double cpu = cpuSeconds() - cpu0;
  const double wall = (GetTickCount() - wall0) / 1000.0;
  std::printf("event loop: idle with one 10-tick task: %.1f s, task ran %d times, processor %.2f%% of one core "
              "(want < 2%%)\n",
              wall, task.runs, 100.0 * cpu / wall);
  return 0;
}
