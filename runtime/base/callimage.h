// Every call from the runtime into the image's code goes through here.
//
// An exception raised in image code jumps to the image's catch handler past
// every frame in between, so no callee restores the registers that the
// calling convention says it preserves.  The image's routine that catches
// then returns with them as the raise left them.  Calling the image through
// this thunk, which saves those registers itself and restores them (and the
// stack pointer) after the call, keeps the runtime's own code safe whatever
// happened below.
#pragma once
#include <cstdint>

extern "C" uint32_t zvCallImage(const void* routine, const uint32_t* arguments, int32_t count);

namespace zv {

template <class... A>
inline uint32_t callImage(const void* routine, A... arguments) {
  const uint32_t words[] = {uint32_t(reinterpret_cast<uintptr_t>(arguments))..., 0};
  return zvCallImage(routine, words, int32_t(sizeof...(A)));
}

}  // namespace zv
