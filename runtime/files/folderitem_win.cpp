// The folder item services that ask the file system: attributes, dates,
// listings, copies and moves, the temporary folder, volumes and the
// special folders.  System failures leave no trace: getters answer false,
// 0 or nil, and actions simply do nothing.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "files/filetypes.h"
#include "files/folderitem.h"
#include "files/path.h"
#include "objects/builtins.h"
#include "values/date.h"

namespace zv {
namespace {

// Large enough for the paths these calls are given; a longer answer is treated as a failure.
constexpr DWORD kDirectoryBuffer = 1024;

// Looks up one entry by its own path; the search handle is closed at once, since only the first
// result is read.
bool findEntry(const std::string& path, WIN32_FIND_DATAA& found) {
  HANDLE h = FindFirstFileA(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

bool isDirectory(const std::string& path) {
  // A bare drive such as "C:" counts as a folder without asking; folder item paths reach here with
  // trailing separators dropped, so roots arrive in this form.
  if (path.size() == 2 && path[1] == ':') return true;
  WIN32_FIND_DATAA found;
  return findEntry(path, found) && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One listing, kept between Item calls on the same folder.
struct Listing {
  std::string path;
  std::vector<std::string> names;
  bool valid = false;
};
// One listing for the whole program, shared by fileCountGetter and FolderItemItem.
Listing& listing() {
  static Listing l;
  return l;
}

void readFolder(const std::string& path, Listing& l) {
  l.path = path;
  l.names.clear();
  WIN32_FIND_DATAA found;
  // The "." and ".." entries are skipped below; a folder that cannot be read leaves the list
  // empty.
  HANDLE h = FindFirstFileA(childPath(path, "*.*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") l.names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
}

// The current attributes are read first so that only the given bit changes; a missing file is left
// alone.
void setAttribute(zv::FolderItem* f, DWORD bit, bool on) {
  const std::string path = folderItemPath(f);
  const DWORD was = GetFileAttributesA(path.c_str());
  if (was == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path.c_str(), on ? was | bit : was & ~bit);
}

bool hasAttribute(zv::FolderItem* f, DWORD bit) {
  WIN32_FIND_DATAA found;
  return f && findEntry(folderItemPath(f), found) && (found.dwFileAttributes & bit);
}

DateObject* newDate(const FILETIME& utc) {
  FILETIME local;
  // File times are kept in UTC; the date holds the local time.
  if (!FileTimeToLocalFileTime(&utc, &local)) return nullptr;
  auto* d = reinterpret_cast<DateObject*>(createObject(builtinClass("Date")));
  if (!d) return nullptr;
  // The 64-bit count of the local FILETIME is stored whole in the date.
  d->time = uint64_t(local.dwHighDateTime) << 32 | local.dwLowDateTime;
  d->set = 1;
  return d;
}

DateObject* entryDate(zv::FolderItem* f, bool creation) {
  WIN32_FIND_DATAA found;
  if (!f || !findEntry(folderItemPath(f), found)) return nullptr;
  return newDate(creation ? found.ftCreationTime : found.ftLastWriteTime);
}

void setEntryDate(zv::FolderItem* f, DateObject* d, bool creation) {
  if (!f || !d || !dateReady(d)) return;
  // The stored time splits back into its low and high halves, then turns from local time into UTC.
  FILETIME local{DWORD(d->time), DWORD(d->time >> 32)}, utc;
  if (!LocalFileTimeToFileTime(&local, &utc)) return;
  // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open a folder, so folders' dates can be set as
  // well.
  HANDLE h = CreateFileA(folderItemPath(f).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // Null pointers leave those times as they were, so only one of creation or last write changes.
  SetFileTime(h, creation ? &utc : nullptr, nullptr, creation ? nullptr : &utc);
  CloseHandle(h);
}

// Where CopyFileTo and MoveFileTo put this item: inside dest when it is a
// folder, at dest otherwise.
std::string targetPath(zv::FolderItem* f, zv::FolderItem* dest) {
  const std::string to = folderItemPath(dest);
  // Moving "C:\a\x.txt" to the folder "C:\b" gives "C:\b\x.txt"; a dest that is not a folder is
  // used as the full target.
  return isDirectory(to) ? childPath(to, splitPath(folderItemPath(f)).name) : to;
}

zv::FolderItem* systemFolder(UINT(WINAPI* get)(LPSTR, UINT)) {
  char buffer[kDirectoryBuffer];
  const UINT n = get(buffer, kDirectoryBuffer);
  // These calls answer the size they need when the buffer is too small, so n at or above the
  // buffer's size counts as a failure.
  if (n == 0 || n >= kDirectoryBuffer) return nullptr;
  // Trailing separators are dropped, since the temporary path ends with one.
  return newFolderItem(withoutTrailingSeparators(std::string(buffer, n)));
}

// Puts GetTempPathA's size-first arguments in the buffer-first order of the other system folder
// calls.
UINT WINAPI temporaryPath(LPSTR buffer, UINT size) { return GetTempPathA(size, buffer); }

zv::FolderItem* shellFolder(int which) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, which, &list)) || !list) return nullptr;
  // At least MAX_PATH, which SHGetPathFromIDListA may fill.
  char buffer[MAX_PATH > kDirectoryBuffer ? MAX_PATH : kDirectoryBuffer];
  const bool found = SHGetPathFromIDListA(list, buffer);
  IMalloc* shellAllocator = nullptr;
  // The item list belongs to the shell's allocator and is freed there, once the path has been
  // copied out.
  if (SUCCEEDED(SHGetMalloc(&shellAllocator)) && shellAllocator) {
    shellAllocator->Free(list);
    shellAllocator->Release();
  }
  // A folder with no file system path answers false or an empty buffer, and so nil.
  if (!found || !buffer[0]) return nullptr;
  return newFolderItem(withoutTrailingSeparators(buffer));
}

}  // namespace

std::string programFilePath() {
  char buffer[kDirectoryBuffer];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, kDirectoryBuffer);
  // A full buffer means the name was cut, so it counts as a failure.
  return n > 0 && n < kDirectoryBuffer ? std::string(buffer, n) : std::string();
}

}  // namespace zv

using namespace zv;

extern "C" int32_t fileExistsGetter(zv::FolderItem* f, int32_t) {
  WIN32_FIND_DATAA found;
  return f && findEntry(folderItemPath(f), found);
}

extern "C" int32_t fileDirectoryGetter(zv::FolderItem* f, int32_t) { return f && isDirectory(folderItemPath(f)); }

extern "C" int32_t fileLockedGetter(zv::FolderItem* f, int32_t) { return hasAttribute(f, FILE_ATTRIBUTE_READONLY); }
extern "C" void fileLockedSetter(zv::FolderItem* f, int32_t, int32_t locked) {
  // Only the low byte of the flag counts: 0x100 is false.
  if (f) setAttribute(f, FILE_ATTRIBUTE_READONLY, (locked & 0xFF) != 0);
}
extern "C" int32_t fileVisibleGetter(zv::FolderItem* f, int32_t) {
  WIN32_FIND_DATAA found;
  return f && findEntry(folderItemPath(f), found) && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
}
extern "C" void fileVisibleSetter(zv::FolderItem* f, int32_t, int32_t visible) {
  // Visible false sets the hidden bit, and any other low byte clears it.
  if (f) setAttribute(f, FILE_ATTRIBUTE_HIDDEN, (visible & 0xFF) == 0);
}

extern "C" int32_t fileSizeGetter(zv::FolderItem* f, int32_t) {
  WIN32_FIND_DATAA found;
  // Only the low 32 bits of the size are given.
  return f && findEntry(folderItemPath(f), found) ? int32_t(found.nFileSizeLow) : 0;
}

extern "C" DateObject* folderGetCreation(zv::FolderItem* f, int32_t) { return entryDate(f, true); }
extern "C" DateObject* folderGetModified(zv::FolderItem* f, int32_t) { return entryDate(f, false); }
extern "C" void folderSetCreation(zv::FolderItem* f, int32_t, DateObject* d) { setEntryDate(f, d, true); }
extern "C" void folderSetModified(zv::FolderItem* f, int32_t, DateObject* d) { setEntryDate(f, d, false); }

// Renaming keeps the old path when the system refuses: the item must not
// point at a file that does not exist.
extern "C" void fileNameSetter(zv::FolderItem* f, int32_t, STRING name) {
  if (!f) return;
  const std::string from = folderItemPath(f);
  const std::string to = joinPath(from, std::string(stringCView(name), size_t(stringLength(name))));
  if (!MoveFileA(from.c_str(), to.c_str())) return;
  // The item's path changes only after the move succeeded.
  STRING p = stringMake(to.data(), int32_t(to.size()));
  stringAssign(f->path, p);
  stringUnlock(p);
}

extern "C" int32_t fileCountGetter(zv::FolderItem* f, int32_t) {
  if (!f) return 0;
  Listing& l = listing();
  // Counting always reads the folder again and marks the listing valid for the Item calls that
  // follow.
  readFolder(folderItemPath(f), l);
  l.valid = true;
  return int32_t(l.names.size());
}

extern "C" zv::FolderItem* FolderItemItem(zv::FolderItem* f, int32_t i) {
  if (!f) return nullptr;
  Listing& l = listing();
  const std::string path = folderItemPath(f);
  // A listing is reused only for the same folder; a listing of another folder, or an invalid one,
  // is read again.
  if (!l.valid || !samePath(l.path, path)) readFolder(path, l);
  // Items count from 1. With 3 names, Item 4 answers nil and marks the listing invalid, so the
  // next call reads the folder again.
  l.valid = i >= 1 && i <= int32_t(l.names.size());
  if (!l.valid) return nullptr;
  return newFolderItem(childPath(path, l.names[size_t(i - 1)]));
}

extern "C" zv::FolderItem* FolderItemTrueItem(zv::FolderItem* f, int32_t i) { return FolderItemItem(f, i); }

// RemoveDirectoryA only removes an empty folder; a folder with contents stays.
extern "C" void FolderItemDelete(zv::FolderItem* f) {
  if (!f) return;
  const std::string path = folderItemPath(f);
  if (isDirectory(path))
    RemoveDirectoryA(path.c_str());
  else
    DeleteFileA(path.c_str());
}

extern "C" void FolderItemCreateAsFolder(zv::FolderItem* f) {
  if (f) CreateDirectoryA(folderItemPath(f).c_str(), nullptr);
}

extern "C" void FolderItemCopyFileTo(zv::FolderItem* f, zv::FolderItem* dest) {
  // FALSE lets the copy replace an existing file at the target.
  if (f && dest) CopyFileA(folderItemPath(f).c_str(), targetPath(f, dest).c_str(), FALSE);
}

extern "C" void FolderItemMoveFileTo(zv::FolderItem* f, zv::FolderItem* dest) {
  // MoveFileA fails when the target already exists, so nothing is replaced.
  if (f && dest) MoveFileA(folderItemPath(f).c_str(), targetPath(f, dest).c_str());
}

extern "C" void FolderItemLaunch(zv::FolderItem* f) {
  // The path is opened by whatever program the system associates with it.
  if (f) ShellExecuteA(nullptr, "open", folderItemPath(f).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A name joined onto the program's folder; nil when that folder does not
// hold the result's parent.
extern "C" zv::FolderItem* RuntimeGetFolderItem(STRING name) {
  const std::string path = joinPath(programFilePath(), std::string(stringCView(name), size_t(stringLength(name))));
  // The parent must be an existing folder; otherwise the answer is nil.
  if (!isDirectory(parentPath(path))) return nullptr;
  return newFolderItem(path);
}

extern "C" zv::FolderItem* RuntimeGetTrueFolderItem(STRING name) { return RuntimeGetFolderItem(name); }

extern "C" zv::FolderItem* getTemporaryItemsFolder() { return systemFolder(temporaryPath); }

extern "C" zv::FolderItem* getTemporaryFolderItem() {
  char folder[kDirectoryBuffer], name[MAX_PATH + 1];
  const DWORD n = GetTempPathA(kDirectoryBuffer, folder);
  // GetTempFileNameA with 0 creates an empty file under a unique name, so the item points at an
  // existing file.
  if (n == 0 || n >= kDirectoryBuffer || !GetTempFileNameA(folder, "zvt", 0, name)) return nullptr;
  return newFolderItem(name);
}

// The count matches the letters that getVolume indexes.
extern "C" int32_t getVolumeCount() { return int32_t(volumeLetters(GetLogicalDrives()).size()); }

extern "C" zv::FolderItem* getVolume(int32_t i) {
  const std::string letters = volumeLetters(GetLogicalDrives());
  // Volumes count from 0 in the order of volumeLetters, so 0 is the first letter from C: on.
  if (i < 0 || i >= int32_t(letters.size())) return nullptr;
  return newFolderItem(std::string(1, letters[size_t(i)]) + ":");
}

extern "C" zv::FolderItem* getDesktopFolder() { return shellFolder(CSIDL_DESKTOPDIRECTORY); }
extern "C" zv::FolderItem* getFontsFolder() { return shellFolder(CSIDL_FONTS); }
extern "C" zv::FolderItem* getTrashFolder() { return shellFolder(CSIDL_BITBUCKET); }
extern "C" zv::FolderItem* getStartupItemsFolder() { return shellFolder(CSIDL_STARTUP); }
extern "C" zv::FolderItem* getAppleMenuFolder() { return shellFolder(CSIDL_PROGRAMS); }
extern "C" zv::FolderItem* getControlPanelsFolder() { return shellFolder(CSIDL_CONTROLS); }
// Both this getter and the next answer the Windows folder.
extern "C" zv::FolderItem* getPreferencesFolder() { return systemFolder(GetWindowsDirectoryA); }
extern "C" zv::FolderItem* getApplicationSupportFolder() { return systemFolder(GetWindowsDirectoryA); }
// Both this getter and the next answer the system folder.
extern "C" zv::FolderItem* getSystemFolder() { return systemFolder(GetSystemDirectoryA); }
extern "C" zv::FolderItem* getExtensionsFolder() { return systemFolder(GetSystemDirectoryA); }
// Folders this system does not have.
extern "C" zv::FolderItem* getShutdownItemsFolder() { return nullptr; }
extern "C" zv::FolderItem* folderFindFolder() { return nullptr; }
