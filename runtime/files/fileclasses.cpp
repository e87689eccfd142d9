/*
 * Lists the file layer's built-in classes, each with its instance size and the destructor that
 * gives back its path or closes or frees its stream, for the start-up class tables.
 */
#include "files/fileclasses.h"

#include "files/folderitem.h"
#include "files/streams.h"

namespace zv {
namespace {

const BuiltinClass kClasses[] = {
    {.name = "FolderItem", .instanceSize = 32, .destructor = releaseFolderItemPath},
    {.name = "BinaryStream", .instanceSize = 32, .destructor = closeBinaryStream},
    {.name = "TextInputStream", .instanceSize = 1060, .destructor = closeTextInputStream},
    {.name = "TextOutputStream", .instanceSize = 32, .destructor = freeTextOutputStream},
};

}  // namespace

// The table is returned as a whole, so its order and entries are exactly those of kClasses.
ClassTable fileClasses() { return kClasses; }

}  // namespace zv
