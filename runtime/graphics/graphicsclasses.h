// The classes of drawing and printing: Graphics, Picture and its pixel
// surface, and the printer's set-up and styled-text printer.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable graphicsClasses();

}  // namespace zv
