/*
 * Provides the Windows platform side of thread.h. Threads come from CreateThread, semaphores are
 * Windows semaphores with a maximum count of 1, and critical sections live inside the object's own
 * storage. A finished worker wakes the main thread by posting a message to a message-only window
 * that prepareWake creates. That window's procedure calls releaseFinishedThreads when the main
 * thread's message loop dispatches the message.
 */
#include <windows.h>

#include "objects/thread.h"

namespace zv::threads {

namespace {

// Finished Threads reach the main thread as this message to a hidden window
// of its own, so they are released inside dispatch like every other
// asynchronous arrival.
const char kWakeWindowClass[] = "ZVThread";
// WM_APP and above is the range Windows leaves to applications for private messages.
constexpr UINT kThreadsFinished = WM_APP + 1;
// Null until the first prepareWake. It is created once and not destroyed here.
HWND wakeWindow;

LRESULT CALLBACK wakeProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kThreadsFinished) {
    releaseFinishedThreads();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct Start {
  void (*body)(void*);
  void* argument;
};

DWORD WINAPI threadEntry(LPVOID parameter) {
  // The copy lets the heap block be freed before body runs. The caller frees it itself only when
  // CreateThread fails.
  Start start = *static_cast<Start*>(parameter);
  delete static_cast<Start*>(parameter);
  start.body(start.argument);
  return 0;
}

// Builds only where CRITICAL_SECTION fills exactly the object's 24 bytes.
static_assert(sizeof(CRITICAL_SECTION) == kCriticalSectionBytes, "the section lives inside the object");

}  // namespace

void prepareWake() {
  // Later calls return here, so the class is registered and the window created only once.
  if (wakeWindow) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = wakeProcedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kWakeWindowClass;
  RegisterClassA(&wc);
  // HWND_MESSAGE makes a window that only receives messages and is never shown. It belongs to the
  // creating thread, so prepareWake must run on the thread whose loop will dispatch it.
  wakeWindow = CreateWindowExA(0, kWakeWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

bool start(void (*body)(void*), void* argument, uint32_t* id) {
  auto* s = new Start{body, argument};
  // CreateThread writes the thread id straight into id. The handle is closed at once, and the
  // thread keeps running without it.
  HANDLE h = CreateThread(nullptr, 0, threadEntry, s, 0, reinterpret_cast<DWORD*>(id));
  if (!h) {
    delete s;
    return false;
  }
  CloseHandle(h);
  return true;
}

// Safe to call from any thread: PostMessageA only queues the message for the window's thread and
// returns.
void wakeMainThread() { PostMessageA(wakeWindow, kThreadsFinished, 0, 0); }

void* newSemaphore() { return CreateSemaphoreA(nullptr, 1, 1, nullptr); }
void deleteSemaphore(void* s) { CloseHandle(s); }
void waitSemaphore(void* s) { WaitForSingleObject(s, INFINITE); }
// Releasing beyond the maximum count of 1 fails, leaving the count at 1.
void releaseSemaphore(void* s) { ReleaseSemaphore(s, 1, nullptr); }

void initSection(uint8_t* storage) { InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage)); }
void deleteSection(uint8_t* storage) { DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage)); }
void enterSection(uint8_t* storage) { EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage)); }
void leaveSection(uint8_t* storage) { LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage)); }

}  // namespace zv::threads
