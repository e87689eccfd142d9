#include "dbclasses/databaseclasses.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Database", .instanceSize = 52},
    {.name = "DatabaseCursor", .instanceSize = 48},
    {.name = "DatabaseCursorField", .instanceSize = 32},
    {.name = "DatabaseRecord", .instanceSize = 28},
    {.name = "DatabaseQuery", .instanceSize = 48},
    {.name = "ScrollableCursor", .instanceSize = 40},
};

}  // namespace

ClassTable databaseClasses() { return kClasses; }

}  // namespace zv
