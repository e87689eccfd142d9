// The panes of plug-in controls and the services through which plug-ins
// drive them.  A plug-in control's pane is drawn and pressed only through
// the plug-in's behaviour table; the runtime draws nothing of its own but
// the background under it.
//
// The pane holds the control without a reference: the window owns its
// controls, and a control being destroyed makes its pane forget it, after
// which the pane draws the background only and takes no press.
#pragma once
#include <cstdint>

#include "graphics/graphics.h"
#include "plugins/controls.h"
#include "ui/pane.h"
#include "ui/windowobjects.h"

namespace zv {

class PluginPane : public SubPane {
 public:
  PluginPane(SubPane* parent, ControlObject* control, const ControlDefinition* definition);

  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  void mouseDrag(int32_t x, int32_t y) override;
  void mouseUp(int32_t x, int32_t y) override;
  bool canTakeFocus() override;

  ControlObject* control;  // null once the control is gone
  const ControlDefinition* definition;
  // Whether the window's own background (its back colour) shows under the
  // control rather than the face colour of buttons.
  bool windowBackground = false;

 protected:
  ~PluginPane() override;
};

// The pane of a plug-in control, or null.
PluginPane* pluginPaneOf(const ControlObject* c);

// Makes c's pane on its window's view: a child of the view, at c's bounds,
// with the native window that the pane seam gives it.  Nothing when c has
// a pane already or its window has no view.
void createPluginPane(ControlObject* c);

// The pane seam's part: gives a new plug-in pane its native window.  The
// Win32 glue fills it; without it a pane has none (the native tests).
using OpenNativePane = void (*)(SubPane* pane);
void setOpenNativePane(OpenNativePane open);

// Fills the plug-in layer's hooks with the panes and setters of this layer.
void installPluginControlHooks();

// Win32: draws a plug-in control's pane while it paints; false for a pane
// of any other kind.
bool paintPluginPane(SubPane* pane);
// Win32: the hooks, with native panes.  Once, before plug-ins are entered.
void installPluginPanes();

}  // namespace zv

extern "C" {
void ZOVAInvalidateControl(zv::ControlObject* c);
void ZOVAInvalidateControlRect(zv::ControlObject* c, int32_t left, int32_t top, int32_t width, int32_t height);
void ZOVASetSpecialBackground(zv::ControlObject* c, int32_t on);
void ZOVASetAccelerator(zv::ControlObject* c, const char* text);
zv::STRING PluginDefaultControlCaption(zv::ControlObject* c);
zv::GraphicsObject* ZOVAGetControlGraphics(zv::ControlObject* c);
}
