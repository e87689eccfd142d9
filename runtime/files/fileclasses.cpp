#include "files/fileclasses.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "FolderItem", .instanceSize = 32},
    {.name = "BinaryStream", .instanceSize = 32},
    {.name = "TextInputStream", .instanceSize = 1060},
    {.name = "TextOutputStream", .instanceSize = 32},
};

}  // namespace

ClassTable fileClasses() { return kClasses; }

}  // namespace zv
