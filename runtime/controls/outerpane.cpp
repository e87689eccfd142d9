/*
 * Lets a control's outer pane forward presses, bounds, focus, enabling, visibility and presses to
 * its inner ControlPane child, and ties the lifetimes of pane and control together. The outer pane
 * locks the control when built, and close gives that lock back through releaseControl, which also
 * drops the control's hold on the pane. raiseControlEvent keeps both alive across a handler.
 */
#include "controls/outerpane.h"

#include "base/callimage.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"

namespace zv {

// The window lets go of its controls before it closes their panes, so the
// pane keeps its control alive until then.
OuterPane::OuterPane(SubPane* parent, ControlObject* c) : SubPane(parent, c->tabPanelIndex, c->bounds), control(c) {
  lockObject(&c->header);
}

bool OuterPane::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  ControlPane* p = inner();
  // Presses reach the inner pane only while it is visible.
  return p && p->isVisible() && p->mouseDown(x, y, modifiers);
}

void OuterPane::setBounds(const Rect16& r, bool redraw) {
  SubPane::setBounds(r, redraw);
  if (ControlPane* p = inner()) p->setBounds(r, redraw);
}

bool OuterPane::canTakeFocus() {
  ControlPane* p = inner();
  return p && isVisible() && p->canTakeFocus();
}

void OuterPane::takeFocus() {
  if (ControlPane* p = inner()) p->takeFocus();
}

void OuterPane::setEnabled(bool e, bool redraw) {
  SubPane::setEnabled(e, redraw);
  if (ControlPane* p = inner()) p->setEnabled(e, redraw);
}

void OuterPane::setVisible(bool v) {
  SubPane::setVisible(v);
  if (ControlPane* p = inner()) p->setVisible(v);
}

void OuterPane::setShown(bool s) {
  SubPane::setShown(s);
  if (ControlPane* p = inner()) p->setShown(s);
}

void OuterPane::press() {
  if (ControlPane* p = inner()) p->press();
}

void OuterPane::close() {
  ControlObject* c = control;
  control = nullptr;
  SubPane::close();
  // control is cleared before SubPane::close so nothing during the close sees it, and the release
  // comes last because it may free this pane.
  releaseControl(this, c);
}

void releaseControl(SubPane* pane, ControlObject* c) {
  if (!c) return;
  const bool held = c->pane == pane;
  if (held) c->pane = nullptr;
  unlockObject(&c->header);  // may be the control's last reference
  if (held) pane->release();  // may be the pane's last reference
}

ControlPane* innerPane(SubPane* pane) {
  if (auto* outer = dynamic_cast<OuterPane*>(pane)) return outer->inner();
  return dynamic_cast<ControlPane*>(pane);
}

uint32_t raiseControlEvent(SubPane* pane, ControlObject* control, EventDeclaration* event) {
  if (!control) return 0;
  void* h = findEventHandler(&control->header, event);
  if (!h) return 0;
  // The pane and the control are held across the handler because the handler may close them.
  if (pane) pane->retain();
  lockObject(&control->header);
  traceEvent(&control->header, event, "");
  const uint32_t result = callImage(h, &control->header);
  unlockObject(&control->header);
  if (pane) pane->release();
  return result;
}

}  // namespace zv
