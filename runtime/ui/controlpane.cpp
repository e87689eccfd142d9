/*
 * Replays the press the hit test chose to the native control, relative to the pane.
 */
#include "ui/controlpane.h"

namespace zv {

bool ControlPane::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  if (!enabled) return false;
  nativePanes().replayPress(native, x - rect.left, y - rect.top, modifiers);
  return pressConsumed;
}

}  // namespace zv
