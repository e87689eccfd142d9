// The cleanup stack: state that runtime code sets around a call into image
// code, undone if an exception jumps past that runtime frame.
//
// Raising an exception jumps straight to the image's catch handler; runtime
// frames in between run nothing.  Runtime code that calls image code and
// leaves state set meanwhile (a destruction loop's flag, a control's
// re-entrancy guard, the quitting flag) opens a CleanupScope; the raise runs
// the scopes of every frame it discards, newest first, before it jumps.
// Scopes are per thread.
#pragma once
#include <cstdint>

namespace zv {

class CleanupScope {
 public:
  CleanupScope(void (*undo)(void*), void* argument);
  ~CleanupScope();  // closed normally: nothing is undone
  CleanupScope(const CleanupScope&) = delete;
  CleanupScope& operator=(const CleanupScope&) = delete;

 private:
  friend void unwindCleanups(uintptr_t);
  CleanupScope* next_;
  void (*undo_)(void*);
  void* argument_;
};

// Runs and removes the scopes that lie below the stack position (deeper
// frames than the one an exception is caught in).
void unwindCleanups(uintptr_t stackPosition);

}  // namespace zv
