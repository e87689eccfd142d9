#include "clipboard/clipboardclasses.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Clipboard", .instanceSize = 32},
    {.name = "DragItem", .instanceSize = 72},
};

}  // namespace

ClassTable clipboardClasses() { return kClasses; }

}  // namespace zv
