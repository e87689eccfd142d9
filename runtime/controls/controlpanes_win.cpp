// The panes that window construction gives the built-in controls, and the
// controls' routines for the binding interfaces they implement.
#include "controls/controlpanes_win.h"

#include "binding/interfaces.h"
#include "controls/buttonpane_win.h"
#include "controls/buttons.h"
#include "controls/windowgraphics_win.h"
#include "controls/editpane_win.h"
#include "controls/editservices.h"
#include "controls/listpane_win.h"
#include "controls/rangepanes_win.h"
#include "controls/popupmenu.h"
#include "controls/windowconstruct.h"
#include "objects/builtins.h"

namespace zv {

namespace {

// Does nothing for a null object, for a field that already has a pane, or before its window has a
// view, so a repeated call keeps the existing pane.
void createEditPane(Object* o) {
  auto* f = reinterpret_cast<EditFieldObject*>(o);
  if (!f || f->control.pane || !f->control.window || !f->control.window->view) return;
  openEditField(f, f->control.window->view);
}

}  // namespace

// Each built-in class name is paired with the routine that makes its pane; property and interface
// tables of the same families are installed alongside.
void installControlPanes() {
  registerCreatePane("Canvas", openCanvasPane);
  registerCreatePane("EditField", createEditPane);
  installEditFieldProperties();
  // A string binder hands its text to a field as the field's Text.
  implementInterface(builtinClass("EditField"), Interface::StringInterface,
                     {reinterpret_cast<void*>(&editSetString)});
  registerCreatePane("PushButton", createPushButtonPane);
  registerCreatePane("CheckBox", createCheckBoxPane);
  registerCreatePane("RadioButton", createRadioButtonPane);
  registerCreatePane("GroupBox", createGroupBoxPane);
  installButtonBindings();
  installButtonProperties();
  registerCreatePane("Listbox", openListPane);
  installListboxInterfaces();
  registerCreatePane("Slider", createSliderPane);
  registerCreatePane("ScrollBar", createScrollBarPane);
  registerCreatePane("ProgressBar", createProgressPane);
  registerCreatePane("TabPanel", createTabPanelPane);
  // All five drawn classes share one routine; the drawing picks what to draw from the object's
  // class.
  for (const char* drawn : {"StaticText", "Rectangle", "Oval", "RoundRectangle", "Line"})
    registerCreatePane(drawn, createDrawnPane);
  registerCreatePane("PopupMenu", createPopupPane);
  installPopupMenu();
}

}  // namespace zv
