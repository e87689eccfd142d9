// The pane over a standard control of the system (button, edit, list, combo
// box, track bar, scroll bar, tab control, progress bar).  The control keeps
// its own window procedure; the runtime's is put in front of it, so that a
// press goes through the runtime's hit test first and reaches the control
// only when the tree says it is the control's.
//
// What the control reports to its parent window (commands, notifications,
// scrolling, owner drawing) comes back here through the pane, found by the
// control's "ZVInstance" property.
#pragma once
#include <cstdint>

#include "ui/pane.h"

namespace zv {

class ControlPane : public SubPane {
 public:
  using SubPane::SubPane;

  virtual void command(int32_t notification) { (void)notification; }
  virtual void notify(void* header) { (void)header; }
  virtual void hScroll(int32_t code) { (void)code; }
  virtual void vScroll(int32_t code) { (void)code; }
  virtual void drawItem(void* record) { (void)record; }
  // A message on its way to the control's own procedure, after the press
  // routing: true when the pane answered it (result set) and the control
  // must not see it.
  virtual bool controlMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    (void)message, (void)wParam, (void)lParam, (void)result;
    return false;
  }

  // The hit test chose this control: the press it took is replayed to the
  // control's own procedure.  A disabled control takes no press.
  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;

  bool pressConsumed = true;
  void* previousProcedure = nullptr;  // the control's own, while subclassed
};

}  // namespace zv
