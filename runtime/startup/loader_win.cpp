// Locating, reading, linking, relocating and entering the application image.
#include "startup/loader.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/callimage.h"
#include "base/messagebox.h"
#include "comm/serial.h"
#include "objects/exceptions.h"
#include "objects/imagedata.h"
#include "startup/deferred.h"
#include "startup/entrytable.h"
#include "startup/desktophooks.h"
#include "startup/eventloop.h"
#include "startup/image.h"
#include "startup/pluginservices.h"
#include "startup/runtimeinit.h"
#include "startup/services.h"
#include "startup/subsystems.h"
#include "startup/windowing.h"
#include "text/namefold.h"

namespace zv {

namespace {

// Resource offset meaning there is no resource block; openResourceItem then refuses every item. A
// packed image whose locator's second word is 0xFFFFFFFF gets this.
constexpr uint32_t kNoResourceBlock = 0xFFFFFFFF;

// Set by runImage. The code lives in VirtualAlloc pages kept writable through linking and made
// execute-read just before entry; the data lives on the process heap.
uint8_t* code;
uint32_t codeSize;
uint8_t* data;
uint32_t dataSize;
uint32_t resourceOffset;  // 0: "data3.dat"
// Pushed at the head by RuntimeLinkTarget::defer, so the list runs newest first until
// takeDeferredImports claims it.
DeferredImport* deferred;

// Libraries loaded for "!X" imports, keyed by folded name so each library is loaded once however
// its name is spelled across records.
struct Library {
  Library* next;
  std::string name;  // folded
  HMODULE module;
};
Library* libraries;

// The locator resource: the image's offset in our own file (0 for the
// development files) and the resource block's.
uint32_t locateImage() {
  // Reset first, so every path that returns 0 also leaves openResourceItem using the development
  // resource file.
  resourceOffset = 0;
  HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(101), "ZEVURI");
  if (!res || SizeofResource(nullptr, res) < 8) return 0;
  HGLOBAL loaded = LoadResource(nullptr, res);
  const uint8_t* p = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  // The locator still holding PICK means nothing was written into it (the tests overwrite these 8
  // bytes when they append an image), so the development files are used.
  if (!p || std::memcmp(p, "PICK", 4) == 0) return 0;
  resourceOffset = le32(p + 4);
  return le32(p);
}

bool readFile(const char* path, uint64_t offset, std::vector<uint8_t>& bytes, std::string& error) {
  // Reads everything from offset to the end. An offset past the end, or a remainder of 0x7FFFFFFF
  // bytes or more, fails as unreadable; this keeps the size within one DWORD read. An empty
  // remainder skips ReadFile.
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    error = std::string("the file ") + path + " could not be opened";
    return false;
  }
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(f, &size) && uint64_t(size.QuadPart) >= offset &&
            uint64_t(size.QuadPart) - offset < 0x7FFFFFFF;
  if (ok) {
    bytes.resize(size_t(uint64_t(size.QuadPart) - offset));
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    DWORD got = 0;
    ok = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) &&
         (bytes.empty() || (ReadFile(f, bytes.data(), DWORD(bytes.size()), &got, nullptr) && got == bytes.size()));
  }
  CloseHandle(f);
  if (!ok) error = std::string("the file ") + path + " could not be read";
  return ok;
}

// Reads the four blocks; the code block goes into memory that can later be
// made executable.
bool readImage(uint32_t offset, std::vector<uint8_t> blocks[image::kBlockCount], std::string& error) {
  // Development files are read in block order, and the first one that fails is named in the error,
  // as in "the file data2.dat could not be opened".
  if (offset == 0) {
    for (int b = 0; b < image::kBlockCount; ++b)
      if (!readFile(image::kDevelopmentFiles[b], 0, blocks[b], error)) return false;
    return true;
  }
  char path[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A result equal to the buffer size means the path was cut short, so it is refused too.
  if (n == 0 || n >= sizeof path) {
    error = "the runtime's own file could not be found";
    return false;
  }
  std::vector<uint8_t> tail;
  if (!readFile(path, offset, tail, error)) return false;
  image::BlockView views[image::kBlockCount];
  if (!image::splitPacked(tail.data(), tail.size(), views, error)) return false;
  // The views point into tail, which is freed on return, so each block is copied out.
  for (int b = 0; b < image::kBlockCount; ++b) blocks[b].assign(views[b].bytes, views[b].bytes + views[b].length);
  return true;
}

// Small routines made at run time: each reports one missing name.
struct ThunkPool {
  uint8_t* page = nullptr;
  uint32_t used = 0;
  static constexpr uint32_t kSize = 65536, kThunk = 16;

  // Builds push name; call missingService; add esp, 4; ret, so the thunk passes the name as its
  // single stack argument and removes it again. The name is copied to the heap because the
  // caller's string does not outlive the call. The page is writable only while a thunk is written,
  // then execute-read, with the new bytes flushed. Returns nullptr when memory runs out.
  const void* make(const char* name) {
    if (!page || used + kThunk > kSize) {
      page = static_cast<uint8_t*>(VirtualAlloc(nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
      used = 0;
      if (!page) return nullptr;
    }
    char* kept = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, std::strlen(name) + 1));
    if (!kept) return nullptr;
    std::strcpy(kept, name);
    uint8_t* t = page + used;
    DWORD old;
    VirtualProtect(page, kSize, PAGE_READWRITE, &old);
    t[0] = 0x68;  // push name
    putLe32(t + 1, uint32_t(reinterpret_cast<uintptr_t>(kept)));
    t[5] = 0xE8;  // call missingService
    // A rel32 call counts from the end of its 5-byte instruction, which is t + 10.
    putLe32(t + 6, uint32_t(reinterpret_cast<uintptr_t>(&missingService)) - uint32_t(uintptr_t(t + 10)));
    t[10] = 0x83, t[11] = 0xC4, t[12] = 0x04;  // add esp, 4
    t[13] = 0xC3;                              // ret
    used += kThunk;
    VirtualProtect(page, kSize, PAGE_EXECUTE_READ, &old);
    FlushInstructionCache(GetCurrentProcess(), t, kThunk);
    return t;
  }
};
ThunkPool thunks;

class RuntimeLinkTarget : public image::LinkTarget {
 public:
  // Finds the slot ignoring case and returns the entry table's routine for it. An unknown name
  // returns 0, which link then sends to missingService.
  uint32_t service(const std::string& name) override {
    int slot = index_.find(name);
    return slot < 0 ? 0 : uint32_t(reinterpret_cast<uintptr_t>(zvEntryTable[slot].routine));
  }
  uint32_t missingService(const std::string& name) override {
    return uint32_t(reinterpret_cast<uintptr_t>(missingRoutine(name.c_str())));
  }
  uint32_t libraryRoutine(const std::string& library, const std::string& routine, std::string& error) override {
    // The library is loaded by its name as written but cached under the folded name. Both error
    // texts are the ones link passes on to refuse.
    const std::string key = foldedName(library);
    Library* lib = libraries;
    while (lib && lib->name != key) lib = lib->next;
    if (!lib) {
      HMODULE module = LoadLibraryA(library.c_str());
      if (!module) {
        error = "a necessary shared library " + library + " could not be found";
        return 0;
      }
      lib = new Library{libraries, key, module};
      libraries = lib;
    }
    FARPROC p = GetProcAddress(lib->module, routine.c_str());
    if (!p) {
      error = "the routine " + routine + " could not be found in the shared library " + library;
      return 0;
    }
    return uint32_t(reinterpret_cast<uintptr_t>(p));
  }
  void defer(const std::string& name, uint32_t chainHead) override {
    // Copies the name with its terminating NUL into a new[] array, matching the delete[] in
    // releaseDeferredImport.
    char* kept = new char[name.size() + 1];
    std::memcpy(kept, name.c_str(), name.size() + 1);
    deferred = new DeferredImport{deferred, kept, chainHead};
  }

 private:
  ServiceIndex index_{[](const char* a, const char* b) { return lstrcmpiA(a, b); }};
};

// Every load failure reaches the user as one sentence: "The application could not be loaded
// because " + reason + ".".
void refuse(const std::string& reason) {
  showMessage(("The application could not be loaded because " + reason + ".").c_str());
}

}  // namespace

uint8_t* codeBase() { return code; }
uint32_t codeLength() { return codeSize; }
uint8_t* dataBase() { return data; }
uint32_t dataLength() { return dataSize; }

// Hands over the whole list and empties it; the caller releases each node with
// releaseDeferredImport.
DeferredImport* takeDeferredImports() {
  DeferredImport* list = deferred;
  deferred = nullptr;
  return list;
}

void releaseDeferredImport(DeferredImport* node) {
  delete[] node->name;
  delete node;
}

void patchImageChain(uint32_t chainHead, const void* routine) {
  // Does nothing before an image is loaded or for head 0. The code is made writable for the patch
  // and its previous protection restored. The code block's real address is the base, as it was for
  // link.
  if (!code || chainHead == 0) return;
  DWORD old;
  VirtualProtect(code, codeSize, PAGE_READWRITE, &old);
  image::patchChain(code, uint32_t(uintptr_t(code)), chainHead, uint32_t(uintptr_t(routine)));
  VirtualProtect(code, codeSize, old, &old);
  FlushInstructionCache(GetCurrentProcess(), code, codeSize);
}

const void* missingRoutine(const char* name) {
  const void* t = thunks.make(name);
  // Falls back to missingService itself, with no name, when no thunk can be made.
  return t ? t : reinterpret_cast<const void*>(&zv::missingService);
}

bool runImage() {
  const uint32_t offset = locateImage();
  std::vector<uint8_t> blocks[image::kBlockCount];
  std::string error;
  if (!readImage(offset, blocks, error)) {
    refuse(error);
    return false;
  }
  const auto& c = blocks[image::kCode];
  const auto& d = blocks[image::kData];
  // Word 0 of the data block holds the entry point, which is read after relocation.
  if (d.size() < 8) {
    refuse("its data block is too short to hold the entry point");
    return false;
  }
  codeSize = uint32_t(c.size());
  // At least one byte is requested, so an empty code block still gets a page.
  code = static_cast<uint8_t*>(VirtualAlloc(nullptr, codeSize ? codeSize : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  dataSize = uint32_t(d.size());
  data = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, dataSize));
  if (!code || !data) {
    refuse("there is not enough memory for it");
    return false;
  }
  if (codeSize) std::memcpy(code, c.data(), codeSize);
  std::memcpy(data, d.data(), dataSize);
  // Both bases are the real addresses taken as 32 bits. link patches calls against cb, and the
  // image's words are rebased by db or cb.
  const uint32_t cb = uint32_t(uintptr_t(code)), db = uint32_t(uintptr_t(data));
  RuntimeLinkTarget target;
  const auto& links = blocks[image::kLinks];
  const auto& relocs = blocks[image::kRelocations];
  // Linking comes first, so a bad link record is reported ahead of a bad relocation.
  if (!image::link(code, codeSize, cb, links.data(), uint32_t(links.size()), db, target, error) ||
      !image::relocate(data, dataSize, relocs.data(), uint32_t(relocs.size()), cb, db, error)) {
    refuse(error);
    return false;
  }
  // Swapping with empty vectors releases the file bytes' storage, not just their contents.
  for (auto& b : blocks) std::vector<uint8_t>().swap(b);
  const uint32_t entry = le32(data);
  // Unsigned subtraction covers both ends with one test. With code at 0x00400000 and 0x100 bytes,
  // entry 0x00400100 gives 0x100 and is refused, and an entry below cb wraps to a huge value. An
  // empty code block refuses every entry.
  if (entry < cb || entry - cb >= codeSize) {
    refuse("its entry point lies outside its code block");
    return false;
  }
  setImageBlocks(code, codeSize, data, dataSize);
  // The built-in classes exist before any image code runs: a service the
  // image calls ahead of RuntimeInit may already raise one of them.
  installBuiltinClasses();
  startupHooks().installPlugins = installPlugins;
  startupHooks().resolveDeferredImports = resolveDeferredImports;
  installExceptionHandling();
  eventLoopHooks().raiseEndException = raiseEndException;
  installWindowing();
  installDesktop();
  eventLoopHooks().pollSerialPorts = pollSerialPorts;
  eventLoopHooks().serialPollWait = serialPollWait;
  DWORD old;
  // The code becomes execute-read only now, after every patch from link.
  VirtualProtect(code, codeSize ? codeSize : 1, PAGE_EXECUTE_READ, &old);
  FlushInstructionCache(GetCurrentProcess(), code, codeSize);
  callImage(reinterpret_cast<const void*>(uintptr_t(entry)));
  return true;
}

// Reads a big-endian count, then count big-endian item offsets, then the items, with offsets
// counted from the end of that table. For count 3 and item 2, the offset word is at r + 8 and the
// item starts at r + 16 + itemOffset.
bool openResourceItem(int item, void** file, uint32_t* position) {
  static HANDLE resources = INVALID_HANDLE_VALUE;
  static bool opened;
  if (resourceOffset == kNoResourceBlock || item <= 0) return false;
  // The file is opened only on the first call; if that open fails, every later call fails too
  // without retrying.
  if (!opened) {
    opened = true;
    char path[MAX_PATH + 1];
    const char* name = image::kResourceFile;
    // Offset 0 means the file named by image::kResourceFile, relative to the current directory;
    // otherwise the runtime's own executable is used.
    if (resourceOffset != 0) {
      DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
      if (n == 0 || n >= sizeof path) return false;
      name = path;
    }
    resources = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (resources == INVALID_HANDLE_VALUE) return false;
  // Each word is read through an OVERLAPPED offset, at an explicit position rather than wherever
  // the file pointer stands.
  auto readAt = [](uint64_t at, uint32_t& value) {
    uint8_t b[4];
    OVERLAPPED o{};
    o.Offset = DWORD(at);
    o.OffsetHigh = DWORD(at >> 32);
    DWORD got = 0;
    if (!ReadFile(resources, b, 4, &got, &o) || got != 4) return false;
    value = be32(b);
    return true;
  };
  uint32_t count, itemOffset;
  const uint64_t r = resourceOffset;
  if (!readAt(r, count) || uint32_t(item) > count || !readAt(r + 4ull * uint32_t(item), itemOffset)) return false;
  const uint64_t at = r + 4 + 4ull * count + itemOffset;
  // Positions past 4 GiB cannot be returned in 32 bits and are refused.
  if (at > 0xFFFFFFFFull) return false;
  *file = resources;
  *position = uint32_t(at);
  return true;
}

}  // namespace zv
