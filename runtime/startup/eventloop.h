// The event loop that RuntimeRun runs for the image, the quit procedure and
// the shutdown after the loop.
//
// The loop's steps that belong to windows, menus, serial ports, sound and
// movies are hooks: each subsystem fills its own when it starts, and an
// empty hook does nothing (no window is open, nothing is captured).
#pragma once
#include <cstdint>

namespace zv {

struct EventLoopHooks {
  bool mdi = false;
  void (*updateWindows)() = nullptr;             // step 1: bounds and visibility
  bool (*mouseCaptured)() = nullptr;             // a pane holds the capture
  void (*trackMouse)() = nullptr;                // step 3: enter, exit, move
  void (*noteInput)(void* msg) = nullptr;        // every MSG, before anything sees it
  bool (*matchShortcut)(void* msg) = nullptr;    // true if it consumed the MSG
  void* (*mdiClient)() = nullptr;                // the MDI client window
  void (*destroyDeferred)() = nullptr;           // step 4
  void (*focusIdle)() = nullptr;                 // step 5
  void (*pollSerialPorts)() = nullptr;           // step 6
  int32_t (*serialPollWait)() = nullptr;         // longest wait while a port is open, or -1
  bool (*windowOpen)() = nullptr;                // an image window is open
  void (*closeFirstWindow)() = nullptr;          // shutdown step 1
  bool (*isImageWindow)(void* hwnd) = nullptr;   // quit procedure
  bool (*cancelClose)(void* hwnd) = nullptr;     // true: the window refuses
  void (*closeWindow)(void* hwnd) = nullptr;
  void (*applicationClose)() = nullptr;          // the application's "Close"
  void (*releaseSound)() = nullptr;
  void (*shutdownMovies)() = nullptr;
  void (*raiseEndException)() = nullptr;         // ends the process unless caught
};

EventLoopHooks& eventLoopHooks();

// One pass of the loop, as RuntimeRun makes it.
void eventLoopPass();
bool quitRequested();
void requestQuit();

// Steps 1 to 5 of the quit procedure; false if a window refused to close or
// a quit is already under way.
bool closeForQuit();

}  // namespace zv

extern "C" {
int RuntimeRun();
int ApplicationQuit();
void RuntimeBackgroundTask();
void DisableAutoWaitCursor();
}
