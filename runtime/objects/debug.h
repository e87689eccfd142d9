// The debugging services: the live-object list seen from the image, the
// object dump file, the memory figure and the line trace.  The image reaches
// them through its entry table; the image sees the live objects through one
// Runtime instance, which the services hand out until it is destroyed.
#pragma once

#include "objects/classes.h"
#include "objects/object.h"

namespace zv {

// The Runtime class's destructor: a destroyed instance is not handed out again.
void forgetRuntimeInstance(Object* o, ClassRecord*);

}  // namespace zv
