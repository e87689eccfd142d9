// Windows join the event loop: the pane model's steps become the loop's
// window hooks.
#pragma once

namespace zv {

// Registers the window classes and fills the event loop's window hooks.
void installWindowing();

}  // namespace zv
