// What the idle benchmarks share: the event loop run for ten seconds with
// nothing to do, and the processor time it took meanwhile.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/tasks.h"
#include "startup/eventloop.h"

namespace bench {

// Under Wine the process's times come from Linux: /proc/self/stat through
// the Z: drive (user and system time in 1/100 s, fields 14 and 15).
inline double cpuSecondsFromLinux() {
  FILE* f = std::fopen("Z:\\proc\\self\\stat", "r");
  if (!f) return -1;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const char* p = read ? std::strrchr(line, ')') : nullptr;
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
  return double(utime + stime) / 100.0;
}

inline double cpuSeconds() {
  const double linux = cpuSecondsFromLinux();
  if (linux >= 0) return linux;
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto s = [](FILETIME f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7; };
  return s(kernel) + s(user);
}

struct IdleRun {
  double wall = 0;  // seconds
  double cpu = 0;   // seconds of processor time
  double percent() const { return wall > 0 ? 100.0 * cpu / wall : 0; }
};

// Runs the event loop for ten seconds.  The task that ends it runs once a
// second, so it wakes the loop hardly at all.
inline IdleRun runIdle() {
  struct Stopper : zv::PeriodicTask {
    Stopper() : PeriodicTask(60) {}
    void run() override {
      if (GetTickCount() - start >= 10000) zv::requestQuit();
    }
    DWORD start = GetTickCount();
  } stopper;
  const double cpu0 = cpuSeconds();
  const DWORD wall0 = GetTickCount();
  RuntimeRun();
  return {(GetTickCount() - wall0) / 1000.0, cpuSeconds() - cpu0};
}

}  // namespace bench
