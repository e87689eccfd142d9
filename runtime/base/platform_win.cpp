// The Windows build's operating system for the portable runtime code.
#include "base/platform.h"

#include <windows.h>

#include "base/messagebox.h"

namespace zv::sys {

namespace {
// Constructed before any other static object, so the memory service may be
// used from static initialisers.
struct MemoryLock {
  CRITICAL_SECTION section;
  // A waiting thread spins up to 4000 times before it sleeps on the section.
  MemoryLock() { InitializeCriticalSectionAndSpinCount(&section, 4000); }
};
// GCC's init_priority(101) constructs this object before static objects that have the default
// priority.
MemoryLock memoryLock __attribute__((init_priority(101)));
HANDLE processHeap = GetProcessHeap();
}  // namespace

// processHeap is still null if this runs from a static initialiser before its own initialisation,
// so the heap is then looked up on the spot.
void* heapAllocate(size_t size) { return HeapAlloc(processHeap ? processHeap : GetProcessHeap(), 0, size); }
void heapRelease(void* block) {
  if (block) HeapFree(processHeap ? processHeap : GetProcessHeap(), 0, block);
}
void lockMemory() { EnterCriticalSection(&memoryLock.section); }
void unlockMemory() { LeaveCriticalSection(&memoryLock.section); }

// GetTickCount wraps at 2^32 milliseconds, as platform.h requires.
uint32_t milliseconds() { return GetTickCount(); }

double preciseSeconds() {
  LARGE_INTEGER frequency, count;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&count);
  return double(count.QuadPart) / double(frequency.QuadPart);
}

bool askContinue(const char* text) {
  // MB_DEFBUTTON2 makes Cancel the default button, so a headless run answers false and stops at a
  // failed assertion.
  return messageBox(nullptr, text, "", MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) == IDOK;
}

void showMessage(const char* text) { zv::showMessage(text); }

void writeDebugString(const char* text) { OutputDebugStringA(text); }

void outOfMemory() {
  messageBox(nullptr, "This application has run out of memory and must quit now.", "", MB_OK | MB_ICONSTOP);
  runProcessEndHandlers();
  ExitProcess(0);
}

void endProcess() {
  runProcessEndHandlers();
  ExitProcess(0);
  FatalAppExitA(0, "Gentle Shutdown Failed.  Attempting Forced Shutdown.");
  for (;;) {}
}

}  // namespace zv::sys
