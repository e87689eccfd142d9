// The classes of the value layer: Variant, Collection and its element,
// Date and MemoryBlock.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable valueClasses();

}  // namespace zv
