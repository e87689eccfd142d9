// Installing a carried plug-in of 70 KB (Win32InstallPlugins and the
// RuntimeInit step: a private folder, the file, LoadLibraryA, the entry
// routine) against writing the same file and calling LoadLibraryA on it
// directly.  Want at most 1.2.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/tasks.h"
#include "benchclock.h"
#include "objects/imagedata.h"
#include "objects/objectclasses.h"
#include "plugins/install.h"
#include "plugins/pluginlist.h"
#include "plugins/registry.h"
#include "standin_win.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace {

constexpr uint32_t kLibrarySize = 70 * 1024;
constexpr char kName[] = "zevizad1.dll";

std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

int main() {
  using namespace zv;
  installClassTables({objectClasses(), valueClasses(), uiClasses()});
  std::vector<uint8_t> library = readFile(bench::standInPath());
  if (library.empty()) {
    std::printf("plug-ins: install: %s is missing\n", bench::standInPath().c_str());
    return 1;
  }
  // Padding past the image's sections is ignored by the loader; it makes
  // the file the carried plug-in's size.
  if (library.size() < kLibrarySize) library.resize(kLibrarySize);

  // One record: next, length, zero, name length, name, library.
  const uint32_t n = uint32_t(sizeof kName - 1);
  std::vector<uint8_t> block(kPluginRecordHeader + n + library.size());
  const uint32_t length = uint32_t(block.size() - 8);
  std::memcpy(&block[4], &length, 4);
  block[12] = uint8_t(n);
  std::memcpy(&block[13], kName, n);
  std::memcpy(&block[13 + n], library.data(), library.size());
  setImageBlocks(nullptr, 0, block.data(), uint32_t(block.size()));

  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folder = std::string(temp) + "zvrt-bench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\" + kName;
  HMODULE direct = nullptr;

  const double ratio = bestRatio(
      [&] {
        destroyExitList();
        resetPluginRegistries();
        if (direct) FreeLibrary(direct), direct = nullptr;
        DeleteFileA(path.c_str());
      },
      [&] {
        Win32InstallPlugins(uint32_t(reinterpret_cast<uintptr_t>(block.data())));
        installEmbeddedPlugins(bench::resolve);
      },
      [&] {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(f, library.data(), DWORD(library.size()), &written, nullptr);
        CloseHandle(f);
        direct = LoadLibraryA(path.c_str());
      },
      30);
  const bool registered = findPluginClass("BevelButton") != nullptr;
  destroyExitList();
  if (direct) FreeLibrary(direct);
  DeleteFileA(path.c_str());
  RemoveDirectoryA(folder.c_str());
  std::printf("plug-ins: Win32InstallPlugins, %u-byte library%s: %.2fx writing it and LoadLibraryA (want <= 1.2)\n",
              unsigned(library.size()), registered ? "" : " (not registered!)", ratio);
  return 0;
}
