/*
 * Keeps a per-thread stack of CleanupScope objects, newest first; unwindCleanups pops and runs the
 * undo of every scope whose address lies below the stack position.
 */
#include "objects/cleanup.h"

namespace zv {

namespace {
thread_local CleanupScope* innermost;
}

CleanupScope::CleanupScope(void (*undo)(void*), void* argument)
    : next_(innermost), undo_(undo), argument_(argument) {
  innermost = this;
}

CleanupScope::~CleanupScope() {
  // A scope already popped by unwindCleanups is left unlinked.
  if (innermost == this) innermost = next_;
}

void unwindCleanups(uintptr_t stackPosition) {
  while (innermost && reinterpret_cast<uintptr_t>(innermost) < stackPosition) {
    CleanupScope* s = innermost;
    innermost = s->next_;
    s->undo_(s->argument_);
  }
}

}  // namespace zv
