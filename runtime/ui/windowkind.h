// Window kinds: the code that a window's Frame selects, turned into the
// Win32 styles of its native window.
#pragma once
#include <cstdint>

#include "base/assertion.h"

namespace zv {

// The Win32 style bits that window kinds use, by their system names.
constexpr uint32_t kWS_POPUP = 0x80000000, kWS_CHILD = 0x40000000, kWS_CAPTION = 0x00C00000,
                   kWS_BORDER = 0x00800000, kWS_DLGFRAME = 0x00400000, kWS_SYSMENU = 0x00080000,
                   kWS_THICKFRAME = 0x00040000, kWS_MINIMIZEBOX = 0x00020000, kWS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t kWS_EX_DLGMODALFRAME = 0x1, kWS_EX_TOPMOST = 0x8, kWS_EX_TOOLWINDOW = 0x80,
                   kWS_EX_WINDOWEDGE = 0x100, kWS_EX_CLIENTEDGE = 0x200;

// Caption and sizing frame off: what FullScreen leaves of a window's style.
constexpr uint32_t kFullScreenStyleMask = 0xFF3BFFFF;

constexpr int32_t kFloatingKind = 1, kPlainBoxKind = 4, kKindCount = 10;

struct WindowKindStyle {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  bool modal = false;
  bool document = false;  // an MDI child in MDI mode; may carry the menu bar
};

// A kind outside 0 to 9 is an internal error.
constexpr AssertionSite kBadWindowKind = internalCheck("window", 421);

// The styles of kind with the title-bar flags; false (after the report) for
// a kind that does not exist.
bool windowKindStyle(int32_t kind, bool closeBox, bool growIcon, bool zoomIcon, WindowKindStyle& out);

// The style that turning FullScreen off gives back.
uint32_t restoredStyle(uint32_t style, int32_t kind, bool growIcon);

}  // namespace zv
