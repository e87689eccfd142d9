#include "base/platform.h"

namespace zv::sys {

namespace {

// Fixed storage: the handlers run when memory may be gone.
void (*handlers[8])();
int handlerCount;

}  // namespace

void atProcessEnd(void (*handler)()) {
  if (handlerCount < int(sizeof handlers / sizeof handlers[0])) handlers[handlerCount++] = handler;
}

void runProcessEndHandlers() {
  while (handlerCount > 0) handlers[--handlerCount]();
}

}  // namespace zv::sys
