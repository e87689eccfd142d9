// The system services and sounds join the windows and the event loop: the
// open-window list and the application's title for the message box, the
// modifier keys of each input message, and the sounds of the image.
#pragma once

namespace zv {

void installDesktop();

}  // namespace zv
