/*
 * Turns a window kind from 0 to 9 into the Win32 style and extended style of its native window. A
 * table row per kind gives the base styles and whether the grow icon may add a sizing frame. The
 * title-bar flags then add the system menu, the sizing frame and the minimize and maximize boxes.
 * restoredStyle adds the caption or border, and the sizing frame, back to a style when full screen
 * ends.
 */
#include "ui/windowkind.h"

namespace zv {

namespace {

// keepsGrowBox: whether growIcon may add the sizing frame for this kind.
struct KindRow {
  uint32_t style;
  uint32_t exStyle;
  bool keepsGrowBox;
  bool modal;
  bool document;
};

// Indexed by kind; only kinds 0, 1, 8 and 9 keep the grow box.
const KindRow kKinds[kKindCount] = {
    {kWS_CAPTION, 0, true, false, true},                                                    // 0 document
    {kWS_POPUP | kWS_CAPTION, kWS_EX_TOOLWINDOW | kWS_EX_WINDOWEDGE, true, false, false},   // 1 floating
    {kWS_POPUP | kWS_DLGFRAME, 0, false, true, false},                                     // 2
    {kWS_POPUP | kWS_CAPTION, kWS_EX_DLGMODALFRAME, false, true, false},                    // 3
    {kWS_POPUP | kWS_BORDER, 0, false, true, false},                                       // 4
    {kWS_POPUP | kWS_BORDER, kWS_EX_CLIENTEDGE, false, true, false},                        // 5
    {kWS_CAPTION, 0, false, false, true},                                                  // 6
    {kWS_POPUP | kWS_BORDER, kWS_EX_TOOLWINDOW | kWS_EX_WINDOWEDGE | kWS_EX_CLIENTEDGE, false, true, false},  // 7
    {kWS_CAPTION, 0, true, false, true},                                                   // 8 document
    {kWS_POPUP | kWS_CAPTION, kWS_EX_TOOLWINDOW | kWS_EX_WINDOWEDGE | kWS_EX_TOPMOST, true, false, false},  // 9
};

}  // namespace

bool windowKindStyle(int32_t kind, bool closeBox, bool growIcon, bool zoomIcon, WindowKindStyle& out) {
  // An out-of-range kind is reported and returns false, with out left unchanged.
  if (kind < 0 || kind >= kKindCount) {
    failedAssertion(kBadWindowKind);
    return false;
  }
  const KindRow& row = kKinds[kind];
  uint32_t style = 0;
  if (growIcon && row.keepsGrowBox) style |= kWS_THICKFRAME;
  if (closeBox) style |= kWS_SYSMENU;
  // Zoom also sets the system menu. Kind 0 with closeBox off, growIcon and zoomIcon on gives
  // SYSMENU, MINIMIZEBOX, MAXIMIZEBOX, THICKFRAME and CAPTION.
  if (zoomIcon) style |= kWS_SYSMENU | kWS_MINIMIZEBOX | kWS_MAXIMIZEBOX;
  out = {style | row.style, row.exStyle, row.modal, row.document};
  return true;
}

uint32_t restoredStyle(uint32_t style, int32_t kind, bool growIcon) {
  // Kind 4 gets a border and every other kind a caption; the kind is not range-checked here.
  style |= kind == kPlainBoxKind ? kWS_BORDER : kWS_CAPTION;
  if (growIcon) style |= kWS_THICKFRAME;
  return style;
}

}  // namespace zv
