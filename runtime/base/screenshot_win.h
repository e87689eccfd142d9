// The whole screen written as a 24-bit BMP file, so that what the runtime
// drew can be looked at after a run on a virtual display.
#pragma once

namespace zv {

// False when the file cannot be written.
bool saveScreen(const char* file);

}  // namespace zv
