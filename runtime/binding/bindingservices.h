// The data-binding services of the runtime entry table.
#pragma once
#include "objects/object.h"

extern "C" {
// The routine that the object's class chain has for the named method of the
// named interface (both names compared without regard to case), or null.
// Plug-ins name interfaces as the image does, by class name; a name that is
// not an interface answers null.
void* GetInterfaceRoutine(zv::Object* o, const char* interfaceName, const char* methodName);
}
