/* A library that must never run: it says so the moment it is loaded. */
#include <zv/plugin.h>

#include "say.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) say("planted library loaded");
  return TRUE;
}

__declspec(dllexport) void ZOVAPluginMain(ZvResolver resolve) { say("planted library entered"); }
