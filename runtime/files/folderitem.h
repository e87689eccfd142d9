// The FolderItem object's fields: one absolute path, valid once has-path is
// set.  Compiled images and the file services share this layout.
#pragma once
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct FolderItem {
  Object header;
  uint8_t hasPath;
  STRING path;
};
static_assert(sizeof(void*) != 4 || sizeof(FolderItem) == 32, "the FolderItem instance size");

}  // namespace zv
