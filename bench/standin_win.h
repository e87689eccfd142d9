// What the plug-in benchmarks share: the stand-in plug-in's file, and a
// resolver for the services it asks for (the benchmarks have no entry
// table).
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

#include "controls/plugincontrol.h"
#include "graphics/graphics.h"
#include "objects/hooks.h"
#include "text/string.h"
#include "ui/controlservices.h"

namespace bench {

// zevizad1.dll of the Windows build, beside the benchmarks' folder.
inline std::string standInPath() {
  // GetModuleFileNameA returns how many characters it copied, and p takes exactly that many. The
  // folder part runs up to and including the last slash of either kind. For example,
  // C:\b\bench.exe gives C:\b\..\plugins\zevizad1.dll. If the path has no slash, find_last_of
  // gives npos, npos + 1 wraps to 0, and only the relative tail is returned.
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p(path, n);
  return p.substr(0, p.find_last_of("\\/") + 1) + "..\\plugins\\zevizad1.dll";
}

inline void* resolve(const char* name) {
  struct Service {
    const char* name;
    void* routine;
  };
  static const Service services[] = {
      {"RegisterPluginVersion", reinterpret_cast<void*>(&RegisterPluginVersion)},
      {"PluginRegisterControl", reinterpret_cast<void*>(&PluginRegisterControl)},
      {"ZOVABuildString", reinterpret_cast<void*>(&ZOVABuildString)},
      {"ZOVALockString", reinterpret_cast<void*>(&ZOVALockString)},
      {"ZOVAUnlockString", reinterpret_cast<void*>(&ZOVAUnlockString)},
      {"ZOVAInvalidateControl", reinterpret_cast<void*>(&ZOVAInvalidateControl)},
      {"GetEventInstance", reinterpret_cast<void*>(&GetEventInstance)},
      {"GetControlHWND", reinterpret_cast<void*>(&GetControlHWND)},
      {"PluginGetControlBounds", reinterpret_cast<void*>(&PluginGetControlBounds)},
      {"RuntimeGraphicsFillRect", reinterpret_cast<void*>(&RuntimeGraphicsFillRect)},
      {"RuntimeGraphicsDrawLine", reinterpret_cast<void*>(&RuntimeGraphicsDrawLine)},
      {"RuntimeGraphicsDrawString", reinterpret_cast<void*>(&RuntimeGraphicsDrawString)},
      {"RuntimeGraphicsStringWidth", reinterpret_cast<void*>(&RuntimeGraphicsStringWidth)},
      {"RuntimeGraphicsTextAscent", reinterpret_cast<void*>(&RuntimeGraphicsTextAscent)},
      {"RuntimeGraphicsTextHeight", reinterpret_cast<void*>(&RuntimeGraphicsTextHeight)},
      {"graphicsForeColorSetter", reinterpret_cast<void*>(&graphicsForeColorSetter)},
  };
  // The match ignores case, through lstrcmpiA, and the first entry that matches wins.
  for (const Service& s : services)
    if (lstrcmpiA(s.name, name) == 0) return s.routine;
  // A name that is not in the table gives a null pointer to the caller.
  return nullptr;
}

}  // namespace bench
