// The classes of international text: TextEncoding and TextConverter.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable intlClasses();

}  // namespace zv
