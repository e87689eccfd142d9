// The whole screen written as a 24-bit BMP file, so that what the runtime
// drew can be looked at after a run on a virtual display.
#pragma once

namespace zv {

// False when the file cannot be written.
bool saveScreen(const char* file);

// The same once the display has drawn: it draws in its own time, so the
// thread's messages are handled until none has come for half a second.
bool saveScreenWhenDrawn(const char* file);

}  // namespace zv
