// The "CreatePane" routines of the range, progress, tab and drawn controls:
// each makes the control's panes in its window's view, once the control's
// properties are set.
#pragma once

#include "objects/object.h"

namespace zv {

void createSliderPane(Object* control);
void createScrollBarPane(Object* control);
void createProgressPane(Object* control);
void createTabPanelPane(Object* control);
// StaticText, Rectangle, Oval, RoundRectangle and Line.
void createDrawnPane(Object* control);

// Paints a drawn control's pane while its drawingContext is set; false for
// a pane of any other kind.
class SubPane;
bool paintDrawnPane(SubPane* pane);

}  // namespace zv
