// The classes of the clipboard and of drag and drop.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable clipboardClasses();

}  // namespace zv
