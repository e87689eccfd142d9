/*
 * Registers the drawing and printing classes with the object system as one table of names,
 * instance sizes and lifecycle hooks. installClassTables takes the result of graphicsClasses. The
 * Graphics instance size of 40 matches the size graphics.h asserts for GraphicsObject on 64-bit
 * builds, and of these classes only PrinterSetup has a constructor.
 */
#include "graphics/graphicsclasses.h"

#include "graphics/graphics.h"
#include "graphics/picture.h"
#include "graphics/printersetup.h"
#include "graphics/styledtextprinter.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Graphics", .instanceSize = 40, .destructor = destroyGraphics},
    {.name = "Picture", .instanceSize = 40, .destructor = destroyPicture},
    {.name = "RGBSurface", .instanceSize = 48, .destructor = destroyRGBSurface},
    {.name = "PrinterSetup", .instanceSize = 204, .constructor = constructPrinterSetup, .destructor = destroyPrinterSetup},
    {.name = "StyledTextPrinter", .instanceSize = 44, .destructor = destroyStyledTextPrinter},
};

}  // namespace

ClassTable graphicsClasses() { return kClasses; }

}  // namespace zv
