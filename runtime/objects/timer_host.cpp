#include "base/platform.h"
#include "objects/timer.h"

namespace zv {

namespace {
// The native build has no window system and no loop that would dispatch a
// firing: its timers keep their state and never fire.
class NoTimers : public TimerSystem {
 public:
  uint32_t now() override { return sys::milliseconds(); }
  void start(TimerObject*, uint32_t) override {}
  void kill(TimerObject*) override {}
};
NoTimers noTimers;
}  // namespace

TimerSystem& platformTimers() { return noTimers; }

}  // namespace zv
