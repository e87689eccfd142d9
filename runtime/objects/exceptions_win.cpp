// Raising the language's exceptions on Windows: the walk over the image's
// frames, the jump to the catch handler, the unhandled-exception report, and
// the stack check.
#include "objects/exceptions.h"

#include <windows.h>

#include <string>

#include "base/messagebox.h"
#include "base/platform.h"
#include "base/tasks.h"
#include "objects/builtins.h"
#include "objects/classlist.h"
#include "objects/cleanup.h"
#include "objects/exceptionwalk.h"
#include "objects/imagedata.h"
#include "objects/messages.h"

namespace zv {

namespace {

DWORD mainThread = GetCurrentThreadId();

uint32_t tebWord(uint32_t offset) {
  uint32_t v;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(v) : "r"(offset));
  return v;
}

bool readable(uint32_t address, uint32_t size) {
  if (address == 0 || address + size < address) return false;
  const uint32_t stackBase = tebWord(4), stackLimit = tebWord(8);
  if (address >= stackLimit && address + size <= stackBase) return true;
  if (address >= imageCodeStart() && address + size <= imageCodeEnd()) return true;
  for (uint32_t page = address & ~0xFFFu; page < address + size; page += 0x1000) {
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(reinterpret_cast<void*>(uintptr_t(page)), &info, sizeof info)) return false;
    if (info.State != MEM_COMMIT || (info.Protect & (PAGE_NOACCESS | PAGE_GUARD))) return false;
  }
  return true;
}

[[noreturn]] void transfer(uint32_t frame, uint32_t handler) {
  __asm__ volatile("movl %%eax, %%ebp\n\tjmp *%%ecx" : : "a"(frame), "c"(handler) : "memory");
  __builtin_unreachable();
}

[[noreturn]] void unhandled(Object* x) {
  if (!objectIsa(x, builtinClass("EndException"))) {
    STRING message = messageByIndex(4);
    const std::string text = unhandledText(stringCView(message), stringCView(x->cls->name));
    stringUnlock(message);
    showMessage(text.c_str());
  }
  destroyExitList();
  sys::endProcess();
}

[[noreturn]] void walkAndTransfer(uint32_t frame, Object* x) {
  const WalkMemory memory{readable, imageCodeStart(), imageCodeEnd(), imageClass};
  const WalkResult r = walkFrames(frame, x, memory);
  if (!r.handled) unhandled(x);
  unwindCleanups(r.frame);
  transfer(r.frame, r.handler);
}

// An exception the runtime makes: its creation reference is the one the
// raise would add, so the catching routine's release is the last.
[[noreturn]] void raiseFromNew(ClassRecord* c) {
  walkAndTransfer(uint32_t(uintptr_t(__builtin_frame_address(0))), createObject(c));
}

}  // namespace

void raiseFrom(uint32_t frame, Object* x) {
  lockObject(x);
  walkAndTransfer(frame, x);
}

void installExceptionHandling() {
  setRaiseHook([](ClassRecord* c) { raiseFromNew(c); });
}

void raiseEndException() { raiseNew("EndException"); }

uintptr_t stackLimitOfThisThread() {
  if (GetCurrentThreadId() == mainThread && mainStackLimit()) return mainStackLimit();
  // Other threads: the bottom of their reserved stack, with room to raise.
  return tebWord(0xE0C) + 0x10000;
}

}  // namespace zv

using namespace zv;

extern "C" void RuntimeRaiseException(Object* x) { raiseFrom(uint32_t(uintptr_t(__builtin_frame_address(0))), x); }

extern "C" void RuntimeReraiseException(Object* x) {
  raiseFrom(uint32_t(uintptr_t(__builtin_frame_address(0))), x);
}

extern "C" void RuntimeStackCheck() {
  volatile char here;
  if (reinterpret_cast<uintptr_t>(&here) < stackLimitOfThisThread()) raiseNew("stackOverflowException");
}
