// Printing: a Graphics whose drawing goes to the printer, one document
// from its making to its release.  Cancelled dialogs and machines with no
// printer give nil.
#pragma once
#include "graphics/graphics.h"

extern "C" {
zv::GraphicsObject* RuntimeOpenPrinter(zv::Object* setup);
zv::GraphicsObject* RuntimeOpenPrinterDialog(zv::Object* setup);
}
