// Registers the "CreatePane" routines of the built-in controls whose panes
// wrap or draw on native windows, and the controls' binding routines.
#pragma once

namespace zv {

void installControlPanes();

}  // namespace zv
