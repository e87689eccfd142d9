/*
 * Builds and reads FolderItem objects. newFolderItem wraps a path string in a new object, and
 * folderItemPath reads it back, first giving the program's folder to an item made without a path.
 * The exported getters derive name, absolute path, parent, child and type from that path through
 * the path helpers, answering nil for a nil item and otherwise a new string or item.
 */
#include "files/folderitem.h"

#include "files/filetypes.h"
#include "files/path.h"
#include "objects/builtins.h"

namespace zv {
namespace {

STRING makeString(const std::string& bytes) { return stringMake(bytes.data(), int32_t(bytes.size())); }

}  // namespace

std::string folderItemPath(FolderItem* f) {
  if (!f) return {};
  // An item made straight by createObject has hasPath 0; it gets the parent of the program's file
  // once, and later calls reuse the stored path.
  if (!f->hasPath) {
    STRING p = makeString(parentPath(programFilePath()));
    stringAssign(f->path, p);
    stringUnlock(p);
    f->hasPath = 1;
  }
  // Trailing separators are dropped on every read, so "C:\a\" reads as "C:\a".
  return withoutTrailingSeparators(std::string(stringCView(f->path), size_t(stringLength(f->path))));
}

FolderItem* newFolderItem(const std::string& path) {
  // The cast relies on the object header being the first field of FolderItem.
  auto* f = reinterpret_cast<FolderItem*>(createObject(builtinClass("FolderItem")));
  if (!f) return nullptr;
  f->path = makeString(path);
  f->hasPath = 1;
  return f;
}

// The destructor leaves the item pathless, with no string held.
void releaseFolderItemPath(Object* o, ClassRecord*) {
  auto* f = reinterpret_cast<FolderItem*>(o);
  stringUnlock(f->path);
  f->path = nullptr;
  f->hasPath = 0;
}

}  // namespace zv

using namespace zv;

extern "C" STRING fileNameGetter(FolderItem* f, int32_t) {
  if (!f) return nullptr;
  return makeString(splitPath(folderItemPath(f)).name);
}

extern "C" STRING fileAbsolutePathGetter(FolderItem* f, int32_t) {
  if (!f) return nullptr;
  return makeString(folderItemPath(f));
}

extern "C" FolderItem* folderParentGetter(FolderItem* f, int32_t) {
  if (!f) return nullptr;
  const std::string path = folderItemPath(f);
  const std::string parent = parentPath(path);
  // A root is its own parent: "C:" and "c:\" both answer nil, while "C:\b.txt" gives "C:".
  if (samePath(parent, path)) return nullptr;
  return newFolderItem(parent);
}

extern "C" FolderItem* FolderChild(FolderItem* f, STRING name) {
  if (!f) return nullptr;
  // The name goes onto the cleaned path: "C:\a\" with "x.txt" gives "C:\a\x.txt".
  return newFolderItem(childPath(folderItemPath(f), std::string(stringCView(name), size_t(stringLength(name)))));
}

// Answers exactly what FolderChild does.
extern "C" FolderItem* FolderTrueChild(FolderItem* f, STRING name) { return FolderChild(f, name); }

extern "C" STRING fileTypeGetter(FolderItem* f, int32_t) {
  if (!f) return nullptr;
  // The type comes from the installed list, not from the file: "today.LOG" gives "Log" when ".log"
  // is listed.
  return makeString(fileTypeOf(fileTypes(), folderItemPath(f)));
}

// Attributes that only another system's files have: nothing is kept.
extern "C" STRING fileMacTypeGetter(FolderItem*, int32_t) { return nullptr; }
extern "C" void fileMacTypeSetter(FolderItem*, int32_t, STRING) {}
extern "C" STRING fileMacCreatorGetter(FolderItem*, int32_t) { return nullptr; }
extern "C" void fileMacCreatorSetter(FolderItem*, int32_t, STRING) {}
extern "C" int32_t fileRFSizeGetter(FolderItem*, int32_t) { return 0; }
extern "C" Object* fileAliasGetter(FolderItem*, int32_t) { return nullptr; }
