// What the system services need from the window layer above them: the open
// windows, the MDI frame, the default owner window and the application's
// title.  Start-up fills these; empty hooks mean no window and no MDI.
#pragma once
#include <string>
#include <vector>

namespace zv {

struct OpenWindow {
  void* native;  // the window's HWND
  bool visible;
};

struct SystemHooks {
  bool (*mdi)() = nullptr;
  std::vector<OpenWindow> (*openWindows)() = nullptr;  // in the list's order
  void* (*mdiFrame)() = nullptr;
  void* (*defaultOwner)() = nullptr;
  std::string (*applicationTitle)() = nullptr;
};
SystemHooks& systemHooks();

// The message box's owner: the first visible open window; with no window
// open, the MDI frame in MDI mode, else the default owner; with windows open
// but none visible, no owner at all.
void* chooseMessageBoxOwner(const std::vector<OpenWindow>& open, bool mdi, void* mdiFrame, void* defaultOwner);
void* messageBoxOwner();
// "Message", or the application's title in MDI mode.
std::string messageBoxCaption();

}  // namespace zv
