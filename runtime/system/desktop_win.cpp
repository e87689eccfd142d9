// The system's desktop.  The monitor functions are looked up by name in
// "User32", as on systems that lack them, so that the one-screen fallback
// stays reachable.
#include <windows.h>

#include "system/desktop.h"

namespace zv {
namespace {

using EnumMonitorsFn = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
using MonitorInfoFn = BOOL(WINAPI*)(HMONITOR, MONITORINFO*);

// Carries the looked-up info function and the result list through the LPARAM of
// EnumDisplayMonitors.
struct MonitorVisit {
  MonitorInfoFn info;
  std::vector<ScreenArea>* out;
};

BOOL CALLBACK visitMonitor(HMONITOR m, HDC dc, LPRECT, LPARAM data) {
  auto* visit = reinterpret_cast<MonitorVisit*>(data);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;  // the 40-byte record
  if (visit->info(m, &mi)) {
    const RECT& r = mi.rcMonitor;
    // The depth is planes times bits per pixel, for example 1 × 32 = 32. Without a device context
    // it is 0.
    const int32_t depth = dc ? GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL) : 0;
    // The width and height come from the edges, for example left 1920 and right 3840 give a width
    // of 1920.
    visit->out->push_back({r.left, r.top, r.right - r.left, r.bottom - r.top, depth});
  }
  // Returns TRUE even when the info call fails, so an unreadable monitor is skipped and the
  // enumeration goes on.
  return TRUE;
}

int CALLBACK visitFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM data) {
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(lf->lfFaceName);
  // A nonzero result keeps EnumFontsA going through every face.
  return 1;
}

class SystemDesktop : public Desktop {
 public:
  std::vector<ScreenArea> monitors() override {
    std::vector<ScreenArea> out;
    // Loaded once and kept for the life of the process; if loading fails, the result is an empty
    // list.
    static HMODULE user = LoadLibraryA("User32");
    if (!user) return out;
    auto enumerate =
        reinterpret_cast<EnumMonitorsFn>(reinterpret_cast<void*>(GetProcAddress(user, "EnumDisplayMonitors")));
    // A clear high bit in GetVersion marks NT, which uses GetMonitorInfoW. The MONITORINFO read
    // here holds no text, so both variants fill it alike.
    const bool nt = (GetVersion() & 0x80000000u) == 0;
    auto info = reinterpret_cast<MonitorInfoFn>(
        reinterpret_cast<void*>(GetProcAddress(user, nt ? "GetMonitorInfoW" : "GetMonitorInfoA")));
    // If either function is missing, the list stays empty.
    if (!enumerate || !info) return out;
    MonitorVisit visit{info, &out};
    HDC screen = GetDC(nullptr);
    enumerate(screen, nullptr, visitMonitor, LPARAM(&visit));
    ReleaseDC(nullptr, screen);
    return out;
  }
  ScreenArea primaryScreen() override {
    HDC screen = GetDC(nullptr);
    const int32_t depth = screen ? GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), depth};
  }
  int32_t monitorCount() override { return GetSystemMetrics(SM_CMONITORS); }
  std::vector<std::string> fontNames() override {
    std::vector<std::string> names;
    HDC screen = GetDC(nullptr);
    if (!screen) return names;
    EnumFontsA(screen, nullptr, visitFont, LPARAM(&names));
    ReleaseDC(nullptr, screen);
    return names;
  }
  // A negative SHORT means the high bit, the key-down bit, is set.
  bool keyDown(int32_t vk) override { return GetKeyState(vk) < 0; }
  bool asyncKeyDown(int32_t vk) override { return GetAsyncKeyState(vk) < 0; }
  void mousePosition(int32_t& x, int32_t& y) override {
    POINT p{};
    GetCursorPos(&p);
    x = p.x, y = p.y;
  }
  bool primaryButtonDown() override {
    // SM_SWAPBUTTON is nonzero when the buttons are swapped, which makes the right button the
    // primary one.
    return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
  }
};

}  // namespace

Desktop& systemDesktop() {
  static SystemDesktop d;
  return d;
}

}  // namespace zv
