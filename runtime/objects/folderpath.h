// A FolderItem's path for the subsystems beside files (databases, pictures,
// sounds), which may not include the files layer.  Files fills the hook at
// start-up; until then every item reads as an empty path.
#pragma once
#include <string>

#include "objects/object.h"

namespace zv {

using FolderItemPathHook = std::string (*)(Object* folderItem);
void setFolderItemPathHook(FolderItemPathHook hook);
// The item's absolute path; empty for nil or before the hook is set.
std::string folderItemPathOf(Object* folderItem);

}  // namespace zv
