// Raising the language's exceptions into the image's code.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

// Raises x from the frame whose frame pointer is given: the walk starts
// there.  Does not return: control passes to a catch handler of the image,
// or the process ends.
[[noreturn]] void raiseFrom(uint32_t frame, Object* x);

// Lets runtime services raise (NilObjectException, IllegalCastException...).
void installExceptionHandling();

// Raises an EndException: the process ends unless the image catches it.
void raiseEndException();

// The lowest stack position RuntimeStackCheck allows on the main thread, set
// when the image starts; until then the thread's reserved stack decides.
void setMainStackLimit(uintptr_t limit);
uintptr_t mainStackLimit();

// The lowest stack position RuntimeStackCheck allows on this thread.
uintptr_t stackLimitOfThisThread();

}  // namespace zv

extern "C" {
void RuntimeRaiseException(zv::Object* x);
void RuntimeReraiseException(zv::Object* x);
void RuntimeStackCheck();
}
