/*
 * Holds the main thread's stack limit, which stays zero until setMainStackLimit is called.
 */
#include "objects/exceptions.h"

namespace zv {

namespace {
uintptr_t mainLimit;
}

void setMainStackLimit(uintptr_t limit) { mainLimit = limit; }
uintptr_t mainStackLimit() { return mainLimit; }

}  // namespace zv
