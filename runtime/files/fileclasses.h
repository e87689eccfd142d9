// The classes of files: FolderItem and the text and binary streams.
#pragma once

#include "objects/builtins.h"

namespace zv {

ClassTable fileClasses();

}  // namespace zv
