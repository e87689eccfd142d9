/*
 * Builds and writes one line per raised event to standard error when tracing is on. The on/off
 * state is read from the environment on the first query and cached, and setEventTrace can override
 * it at any time. Subsystems register namer callbacks, and each line asks them in registration
 * order for the object's name.
 */
#include "objects/eventtrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "objects/classes.h"

namespace zv {

namespace {

int traceState = -1;  // -1: not yet read from the environment

std::vector<EventTraceNamer>& namers() {
  static std::vector<EventTraceNamer> all;
  return all;
}

}  // namespace

bool eventTraceOn() {
  if (traceState < 0) {
    const char* v = std::getenv("ZV_TRACE_EVENTS");
    // Only the exact value "1" turns tracing on; an unset or different value turns it off. The
    // answer is cached, so the environment is read at most once unless setEventTrace intervenes.
    traceState = v && std::strcmp(v, "1") == 0;
  }
  return traceState == 1;
}

void setEventTrace(bool on) { traceState = on; }

void addEventTraceNamer(EventTraceNamer namer) {
  // Registering the same namer twice is ignored, so a name is never looked up twice.
  for (EventTraceNamer n : namers())
    if (n == namer) return;
  namers().push_back(namer);
}

std::string eventTraceLine(const Object* o, const EventDeclaration* e, const std::string& arguments) {
  std::string line = "event ";
  STRING cls = o ? nearestClassName(o->cls) : nullptr;
  line += cls ? stringCView(cls) : "?";
  std::string name;
  // The first namer that returns true supplies the name; if none claims the object, the quotes
  // stay empty.
  for (EventTraceNamer n : namers())
    if (n(o, name)) break;
  line += " \"" + name + "\" ";
  line += e && e->name ? stringCView(e->name) : "?";
  line += "(" + arguments + ")";
  return line;
}

void traceEvent(const Object* o, const EventDeclaration* e, const std::string& arguments) {
  if (!eventTraceOn()) return;
  // The whole line goes out in one write and is flushed at once.
  const std::string line = eventTraceLine(o, e, arguments) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zv
