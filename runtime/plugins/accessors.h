// The automatic property accessors: the routines that stand for a getter or
// setter that a plug-in gives as -1.  Like every property routine of the
// entry table they are called with (object, parameter[, value]); for these
// the parameter is the field's byte offset within the instance, which the
// registry makes from the class's data offset and the plug-in's offset.
// Strings (the text layer's stringGetter and stringSetter) and objects keep
// one reference in the field; a getter's result carries one for the caller.
// A nil object reads as zero and is not written.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

// The accessor pair for values of `type` (a primitive descriptor or a class).
void* automaticGetter(const void* type);
void* automaticSetter(const void* type);

}  // namespace zv

extern "C" {
zv::Object* objGetter(zv::Object* o, int32_t offset);
void objSetter(zv::Object* o, int32_t offset, zv::Object* value);
}
