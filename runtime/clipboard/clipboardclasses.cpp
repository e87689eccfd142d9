/*
 * Registers the Clipboard and DragItem built-in classes, each with its instance size and the
 * destructor run when an instance dies; Clipboard's 32 bytes match ClipboardObject on 32-bit
 * builds.
 */
#include "clipboard/clipboardclasses.h"

#include "clipboard/clipboard.h"
#include "clipboard/dragitem.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Clipboard", .instanceSize = 32, .destructor = destroyClipboard},
    {.name = "DragItem", .instanceSize = 72, .destructor = destroyDragItem},
};

}  // namespace

ClassTable clipboardClasses() { return kClasses; }

}  // namespace zv
