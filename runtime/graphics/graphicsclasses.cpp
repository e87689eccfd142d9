#include "graphics/graphicsclasses.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Graphics", .instanceSize = 40},
    {.name = "Picture", .instanceSize = 40},
    {.name = "RGBSurface", .instanceSize = 48},
    {.name = "PrinterSetup", .instanceSize = 204},
    {.name = "StyledTextPrinter", .instanceSize = 44},
};

}  // namespace

ClassTable graphicsClasses() { return kClasses; }

}  // namespace zv
