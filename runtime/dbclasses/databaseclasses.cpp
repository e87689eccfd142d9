#include "dbclasses/databaseclasses.h"

#include "dbclasses/dbobjects.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "Database", .instanceSize = 52, .destructor = destroyDatabase},
    {.name = "DatabaseCursor", .instanceSize = 48, .destructor = destroyCursor},
    {.name = "DatabaseCursorField", .instanceSize = 32, .destructor = destroyField},
    {.name = "DatabaseRecord", .instanceSize = 28, .destructor = destroyRecord},
    {.name = "DatabaseQuery", .instanceSize = 48},
    {.name = "ScrollableCursor", .instanceSize = 40},
};

}  // namespace

ClassTable databaseClasses() { return kClasses; }

}  // namespace zv
