// The FolderItem object's fields: one absolute path, valid once has-path is
// set.  Compiled images and the file services share this layout.
//
// An item made without a path stands for the folder of the running program;
// folderItemPath gives it that path on first use.
#pragma once
#include <cstdint>
#include <string>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct FolderItem {
  Object header;
  uint8_t hasPath;
  STRING path;
};
static_assert(sizeof(void*) != 4 || sizeof(FolderItem) == 32, "the FolderItem instance size");

// The item's path, without a trailing "\"; empty for nil.
std::string folderItemPath(FolderItem* f);
// A new item on path (owned by the caller); nil when no object could be made.
FolderItem* newFolderItem(const std::string& path);
// The class's destructor: gives back the path.
void releaseFolderItemPath(Object* o, ClassRecord*);

// The running program's file (the system's seam).
std::string programFilePath();

}  // namespace zv

extern "C" {
zv::STRING fileNameGetter(zv::FolderItem* f, int32_t);
zv::STRING fileAbsolutePathGetter(zv::FolderItem* f, int32_t);
zv::FolderItem* folderParentGetter(zv::FolderItem* f, int32_t);
zv::FolderItem* FolderChild(zv::FolderItem* f, zv::STRING name);
zv::STRING fileTypeGetter(zv::FolderItem* f, int32_t);
int32_t fileExistsGetter(zv::FolderItem* f, int32_t);
int32_t fileDirectoryGetter(zv::FolderItem* f, int32_t);
int32_t fileVisibleGetter(zv::FolderItem* f, int32_t);
void fileVisibleSetter(zv::FolderItem* f, int32_t, int32_t visible);
int32_t fileLockedGetter(zv::FolderItem* f, int32_t);
void fileLockedSetter(zv::FolderItem* f, int32_t, int32_t locked);
int32_t fileSizeGetter(zv::FolderItem* f, int32_t);
void fileNameSetter(zv::FolderItem* f, int32_t, zv::STRING name);
int32_t fileCountGetter(zv::FolderItem* f, int32_t);
zv::FolderItem* FolderItemItem(zv::FolderItem* f, int32_t i);
void FolderItemDelete(zv::FolderItem* f);
void FolderItemCreateAsFolder(zv::FolderItem* f);
void FolderItemCopyFileTo(zv::FolderItem* f, zv::FolderItem* dest);
void FolderItemMoveFileTo(zv::FolderItem* f, zv::FolderItem* dest);
zv::FolderItem* RuntimeGetFolderItem(zv::STRING name);
zv::FolderItem* getTemporaryFolderItem();
zv::FolderItem* getTemporaryItemsFolder();
int32_t getVolumeCount();
zv::FolderItem* getVolume(int32_t i);
}
