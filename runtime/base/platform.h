// The few things that portable runtime code asks of the operating system.
//
// The memory service, the assertion report, the periodic tasks and the image
// linker are plain C++; they reach the system only through these calls.  The
// Windows build implements them with Win32 (platform_win.cpp); the native
// host build with the C library (platform_host.cpp), so that the same code
// runs under the sanitizers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zv::sys {

// The general heap: null when memory is exhausted.
void* heapAllocate(size_t size);
void heapRelease(void* block);

// The memory lock: the only lock the memory service takes.
void lockMemory();
void unlockMemory();

// The calling thread's identifier, cheap enough for every allocation.
#if defined(ZV_WIN) && defined(__i386__)
inline uint32_t currentThreadId() {
  uint32_t id;
  __asm__("movl %%fs:0x24, %0" : "=r"(id));  // the thread block's client id
  return id;
}
#else
uint32_t currentThreadId();
#endif

// Seconds since some fixed moment, as precisely as the system counts.
double preciseSeconds();

// Milliseconds since some fixed moment, wrapping at 2^32.
uint32_t milliseconds();

// Shows an unattended-safe message (see messagebox) and asks whether to go on:
// true for OK, false for Cancel.  Used by the failed-assertion report.
bool askContinue(const char* text);

// The language's plain message box (OK, information icon): the way a
// refusal to run reaches the user.
void showMessage(const char* text);

// Text for a debugger's eyes only (OutputDebugString); tests may capture it.
using DebugOutputHook = void (*)(const char* text);
void debugOutput(const char* text);
DebugOutputHook setDebugOutputHook(DebugOutputHook hook);
void writeDebugString(const char* text);  // the platform's half of debugOutput

// What must not outlive the process (state of the desktop, such as a
// hidden taskbar): endProcess and outOfMemory run these handlers, newest
// first, each once.  A handler must not allocate.  At most eight.
void atProcessEnd(void (*handler)());
void runProcessEndHandlers();

// Tells the user memory ran out and ends the process.
[[noreturn]] void outOfMemory();

// Ends the process at once with exit code 0.
[[noreturn]] void endProcess();

}  // namespace zv::sys
