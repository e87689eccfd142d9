/*
 * Keeps the single path hook in a file-local pointer; a new hook replaces the old one.
 */
#include "objects/folderpath.h"

namespace zv {
namespace {
FolderItemPathHook pathHook = nullptr;
}  // namespace

void setFolderItemPathHook(FolderItemPathHook hook) { pathHook = hook; }

std::string folderItemPathOf(Object* folderItem) {
  if (!folderItem || !pathHook) return {};
  return pathHook(folderItem);
}

}  // namespace zv
