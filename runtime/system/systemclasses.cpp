/*
 * Lists the builtin classes the system services create, each with its instance size in bytes.
 */
#include "system/systemclasses.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Screen", .instanceSize = 44},
    {.name = "MouseCursor", .instanceSize = 28},
    {.name = "Sys$Keyboard", .instanceSize = 24},
};

}  // namespace

ClassTable systemClasses() { return kClasses; }

}  // namespace zv
