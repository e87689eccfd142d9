// The two panes of a control over a standard control of the system.
//
// The outer pane has no native window: it sits in the window's pane tree at
// the control's bounds and is the control's pane.  Inside it, as its only
// child, the ControlPane owns the native control and hears its
// notifications.  The outer pane hands presses, moves, focus, enabling and
// visibility to the inner one, so the rest of the tree (hit testing, Tab
// navigation, the tab panel's pages) deals with the outer pane alone.
#pragma once
#include <cstdint>

#include "objects/classes.h"
#include "ui/controlpane.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

class OuterPane : public SubPane {
 public:
  OuterPane(SubPane* parent, ControlObject* control);

  // The inner pane, or null before it is made and after the close.
  ControlPane* inner() const { return dynamic_cast<ControlPane*>(firstChild); }

  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  void setBounds(const Rect16& r, bool redraw) override;
  bool canTakeFocus() override;
  void takeFocus() override;
  void setEnabled(bool enabled, bool redraw) override;
  void setVisible(bool visible) override;
  void setShown(bool shown) override;
  void press() override;
  // Gives back the control's reference to this pane.
  void close() override;

  ControlObject* control;  // null once closed
};

// The last step of closing a control's outer pane, which holds a reference
// to its control from the start: the control forgets the pane, and the pane
// gives back the control's reference and then the control's reference to
// the pane.  Either may be the last.
void releaseControl(SubPane* pane, ControlObject* control);

// The outer pane of control (or the pane itself when it is no outer pane)
// and the inner pane that it holds, or null.
ControlPane* innerPane(SubPane* pane);

// The inner pane's part in raising the control's events: each call holds
// the pane and the object across the image's handler, which may close the
// window.  Returns what the handler returned (0 for none).
uint32_t raiseControlEvent(SubPane* pane, ControlObject* control, EventDeclaration* event);

}  // namespace zv
