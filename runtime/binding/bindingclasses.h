// The classes of data binding: the built-in interfaces that wire controls
// together, and the binders that connect a source to a destination.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable bindingClasses();

}  // namespace zv
