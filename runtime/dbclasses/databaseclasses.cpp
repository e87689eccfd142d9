/*
 * Registers the six database classes, each with its instance size and destructor, as one class
 * table that databaseClasses returns.
 */
#include "dbclasses/databaseclasses.h"

#include "dbclasses/dbobjects.h"
#include "dbclasses/query.h"

namespace zv {
namespace {

// The first four instance sizes match the static_asserts on the 32-bit layouts of the structs in
// dbobjects.h.
const BuiltinClass kClasses[] = {
    {.name = "Database", .instanceSize = 52, .destructor = destroyDatabase},
    {.name = "DatabaseCursor", .instanceSize = 48, .destructor = destroyCursor},
    {.name = "DatabaseCursorField", .instanceSize = 32, .destructor = destroyField},
    {.name = "DatabaseRecord", .instanceSize = 28, .destructor = destroyRecord},
    {.name = "DatabaseQuery", .instanceSize = 48, .destructor = destroyQuery},
    {.name = "ScrollableCursor", .instanceSize = 40, .destructor = destroyScrollable},
};

}  // namespace

ClassTable databaseClasses() { return kClasses; }

}  // namespace zv
