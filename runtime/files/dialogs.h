// The open and save dialogs of GetOpenFolderItem and GetSaveFolderItem.
// Types is a ";"-separated list of the application's file type names; the
// answer is a new FolderItem on the chosen path, or nil when the user
// cancelled or no dialog could be shown.
#pragma once

#include "files/folderitem.h"
#include "text/string.h"

extern "C" {
zv::FolderItem* RuntimeGetOpenFolderItem(zv::STRING types);
zv::FolderItem* RuntimeGetSaveFolderItem(zv::STRING types, zv::STRING defaultName);
}
