#include "plugins/install.h"

#include <windows.h>

#include <string>
#include <vector>

#include "base/platform.h"
#include "base/tasks.h"
#include "objects/classlist.h"
#include "objects/imagedata.h"
#include "plugins/pluginlist.h"
#include "plugins/registry.h"

namespace zv {

namespace {

using PluginMain = void (*)(PluginResolver resolver);

// The folder, files and modules of this run.  A library is loaded only from
// the file that this process has just created in a folder that it has just
// created, never from a copy that was there before, so a stale or planted
// library of the same name cannot run in its place.
class PluginFiles : public ExitListItem {
 public:
  bool makeFolder() {
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp) return false;
    const std::string base = std::string(temp) + "zvrt-plugins-" + std::to_string(GetCurrentProcessId());
    // A folder left by an earlier process of the same id is not ours.
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = attempt ? base + "-" + std::to_string(attempt) : base;
      if (CreateDirectoryA(candidate.c_str(), nullptr)) {
        folder_ = candidate;
        return true;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
  }

  // The library written to a file of its own, or "" when it cannot be.
  std::string write(const EmbeddedPlugin& p) {
    const std::string path = folder_ + "\\" + p.name;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "";
    DWORD written = 0;
    const bool ok = WriteFile(f, p.library, p.length, &written, nullptr) && written == p.length;
    CloseHandle(f);
    if (!ok) {
      DeleteFileA(path.c_str());
      return "";
    }
    files_.push_back(path);
    return path;
  }

  void keep(HMODULE module) { modules_.push_back(module); }

  void destroyAtExit() override {
    for (auto m = modules_.rbegin(); m != modules_.rend(); ++m) FreeLibrary(*m);
    modules_.clear();
    for (const std::string& f : files_) DeleteFileA(f.c_str());
    files_.clear();
    if (!folder_.empty()) RemoveDirectoryA(folder_.c_str());
  }

 private:
  std::string folder_;
  std::vector<std::string> files_;
  std::vector<HMODULE> modules_;
};

void install(const EmbeddedPlugin& p, PluginFiles& files, PluginResolver resolver) {
  const std::string path = files.write(p);
  if (path.empty()) return;
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return;
  files.keep(module);
  auto main = reinterpret_cast<PluginMain>(reinterpret_cast<void*>(GetProcAddress(module, "ZOVAPluginMain")));
  if (!main) return;
  beginPlugin();
  main(resolver);
  endPlugin();
}

}  // namespace

void installEmbeddedPlugins(PluginResolver resolver) {
  classListHooks().findPluginClass = [](STRING name) { return findPluginClass(name); };
  std::vector<EmbeddedPlugin> list;
  std::string error;
  if (!readPluginList(recordedPluginList(), imageDataStart(), imageDataLength(), list, error)) {
    sys::showMessage(("The application could not be started because its plug-in list " + error + ".").c_str());
    destroyExitList();
    sys::endProcess();
  }
  if (list.empty()) return;
  auto* files = new PluginFiles;
  if (files->makeFolder())
    for (const EmbeddedPlugin& p : list) install(p, *files, resolver);
  completePluginClasses();
}

}  // namespace zv
