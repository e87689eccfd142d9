// Timers and serial polling in the event loop: a fast timer must keep its
// rate, and an idle application with a slow timer, or with a serial port
// open, must sleep between its events.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/commclasses.h"
#include "comm/serial.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "objects/timer.h"
#include "startup/eventloop.h"

namespace {

// Under Wine the process's times come from Linux: /proc/self/stat through
// the Z: drive (user and system time in 1/100 s, fields 14 and 15).
double cpuSeconds() {
  FILE* f = std::fopen("Z:\\proc\\self\\stat", "r");
  if (f) {
    char line[1024] = {};
    std::fgets(line, sizeof line, f);
    std::fclose(f);
    unsigned long utime = 0, stime = 0;
    const char* p = std::strrchr(line, ')');
    if (p && std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) == 2)
      return double(utime + stime) / 100.0;
  }
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto s = [](FILETIME t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7; };
  return s(kernel) + s(user);
}

constexpr DWORD kRunMilliseconds = 10000;
DWORD started;
int actions;
bool stop;

void action(zv::Object*) {
  ++actions;
  if (GetTickCount() - started >= kRunMilliseconds) stop = true;
}

zv::TimerObject* newTimer(int32_t period) {
  static zv::ClassRecord* c = [] {
    zv::ClassRecord* r = zv::newClassRecord();
    r->name = zv::stringFromText("BenchTimer");
    r->super = zv::builtinClass("Timer");
    r->instanceSize = 52;
    zv::addEventHandler(r, zv::stringFromText("Action"), 0, reinterpret_cast<void*>(action));
    return r;
  }();
  auto* t = reinterpret_cast<zv::TimerObject*>(zv::createObject(c));
  timerPeriodSetter(t, 0, period);
  return t;
}

// Runs the loop for ten seconds with a timer of the period; the processor
// share of one core it took.
double run(int32_t period) {
  zv::TimerObject* t = newTimer(period);
  actions = 0;
  stop = false;
  const double cpu0 = cpuSeconds();
  started = GetTickCount();
  timerModeSetter(t, 0, zv::kTimerMultiple);
  while (!stop) zv::eventLoopPass();
  const double wall = (GetTickCount() - started) / 1000.0;
  const double cpu = cpuSeconds() - cpu0;
  timerModeSetter(t, 0, zv::kTimerOff);
  zv::unlockObject(&t->header);
  return 100.0 * cpu / wall;
}

}  // namespace

int main() {
  zv::installClassTables({zv::objectClasses(), zv::commClasses()});
  auto& hooks = zv::eventLoopHooks();
  hooks.windowOpen = [] { return true; };
  hooks.pollSerialPorts = zv::pollSerialPorts;
  hooks.serialPollWait = zv::serialPollWait;

  run(10);
  std::printf("timers: a 10 ms timer over 10 s called Action %d times: %.3f of 1000 (want within 1%%)\n", actions,
              actions / 1000.0);
  double share = run(1000);
  std::printf("timers: idle with one 1000 ms timer: processor %.2f%% of one core (want < 1%%)\n", share);

  // A real port where the caller names one (ZV_SERIAL_PORT), else the null
  // device, which opens like a port and never has anything to read.
  auto* serial = reinterpret_cast<zv::SerialObject*>(zv::createObject(zv::builtinClass("Serial")));
  const char* port = std::getenv("ZV_SERIAL_PORT");
  if (port) serial->port = int16_t(std::atoi(port + 3) - 1);
  zv::SerialPortObject* named = nullptr;
  if (!port) {
    named = reinterpret_cast<zv::SerialPortObject*>(zv::createObject(zv::builtinClass("SerialPort")));
    named->name = zv::stringFromText("NUL");
    serial->serialPort = &named->header;
  }
  if (!serialOpen(serial)) {
    std::printf("timers: serial port idle: %s could not be opened\n", port ? port : "NUL");
  } else {
    share = run(1000);
    std::printf("timers: idle with a serial port (%s) open and a 1000 ms timer: processor %.2f%% of one core "
                "(want < 2%%)\n",
                port ? port : "NUL", share);
  }
  zv::unlockObject(&serial->header);
  return 0;
}
