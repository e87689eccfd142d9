// The classes through which images use a database: Database, its cursors
// and fields, the records it inserts and the query that runs itself.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable databaseClasses();

}  // namespace zv
