// The classes of the system services: screens, mouse cursors and the keyboard.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable systemClasses();

}  // namespace zv
